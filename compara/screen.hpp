// What a console shows, kept from the bytes that a pseudo console sends: the
// text of each line and where the cursor is, with the console's escape sequences
// applied. On Windows a program at a console reaches this tool only as such a
// rendering of its screen, never as the bytes it wrote.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace compara {

class screen {
public:
    // `width` and `height`: the console's, as it was made; lines that scroll off
    // its top are kept.
    explicit screen(std::size_t width = 200, std::size_t height = 25);

    // The console's next bytes, in UTF-8; a sequence or a character may be cut
    // anywhere between two calls.
    void show(std::string_view bytes);

    // Every line from the first, each without its trailing blanks, up to the last
    // that has text or the cursor, with a line end between two.
    std::string text() const;
    // The cursor's line up to the cursor, its blanks kept: what a prompt ends with.
    std::string before_cursor() const;
    std::size_t row() const { return top_ + row_; }  // from the first line kept
    std::size_t column() const { return column_; }
    // One line, from the first kept, without its trailing blanks; empty past the last.
    std::u32string_view line_at(std::size_t row) const;
    // Every line before `row`, with a line end after each, then `row` up to
    // `column`, its blanks kept.
    std::string up_to(std::size_t row, std::size_t column) const;

private:
    void put(char32_t c);
    void control(char c);
    void sequence(char final, std::string_view parameters);
    void line_feed();
    void erase_line(std::size_t from, std::size_t to);
    std::u32string& line();

    std::size_t width_, height_;
    std::vector<std::u32string> lines_;  // the kept ones, then the screen's
    std::size_t top_ = 0;                // the screen's first line
    std::size_t row_ = 0, column_ = 0;   // the cursor, on the screen
    std::string pending_;                // a sequence or a character not whole yet
};

}  // namespace compara
