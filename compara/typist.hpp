// Types a case's input at a console one line at a time, and keeps what the
// screen showed each time the program read a line. A console keeps what is typed
// ahead unseen and echoes it only when a program reads it, at the cursor as the
// read found it: so the screen just before a line's echo is the screen as the
// program asked for that line, however long it took to ask, and no quiet time
// has to stand for the wait.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screen.hpp"

namespace compara {

class typist {
public:
    // `input`: the case's lines, each with its line end.
    typist(std::string_view input, std::size_t width, std::size_t height);

    // The console's next bytes.
    void show(std::string_view bytes);
    // What to type now, once: the next line and Enter, after the last line the
    // end of input (Ctrl-Z and Enter) twice, or nothing while a line is unread.
    // A line of blanks alone has an echo that no screen tells from a line end
    // that the program prints: it is typed with all that follows it at once, and
    // no read after it is kept (`cut`).
    std::string next();
    bool cut() const { return cut_; }
    // The end of input was read twice: nothing more is to be learnt from this run.
    bool done() const { return read_ == lines_.size(); }
    // Whether the screen changed after the last line was typed: a program that
    // took it without its echo showing (with the echo turned off), or not.
    bool answered() const { return screen_.text() != typed_at_ || screen_.row() != row_ || screen_.column() != column_; }

    // The screen up to the cursor at each read, as outcome::screens keeps it.
    const std::vector<std::string>& screens() const { return screens_; }
    // Where in the program's output each read came: its screen without the
    // echoes of the lines read before it.
    const std::vector<std::size_t>& places() const { return places_; }
    std::size_t lines() const { return lines_.size() - 2; }
    std::string shown() const { return screen_.text(); }

private:
    bool echoed();

    screen screen_;
    std::vector<std::string> lines_;  // each line as typed, without its line end
    std::size_t typed_ = 0, read_ = 0;
    bool cut_ = false;
    std::size_t row_ = 0, column_ = 0;  // the cursor when the unread line was typed
    std::string typed_at_;              // and the screen
    std::vector<std::string> screens_;
    std::vector<std::size_t> places_;
    std::size_t echoes_ = 0;  // the bytes of the echoes on the screen so far
};

}  // namespace compara
