// The echo of a line typed ahead, found on the screen: the first line from where
// the cursor stood when it was typed that ends with what was typed, with the
// cursor gone past it, as Enter takes it. Blanks are not compared, as a console
// may draw a blank as a step right; a character that is not plain ASCII matches
// any one cell, as the console may show it otherwise.
#include "typist.hpp"

#include <algorithm>

namespace compara {
namespace {

constexpr std::string_view end_of_input = "\x1a";  // Ctrl-Z, which a console echoes as ^Z

bool blank(char32_t c) { return c == U' ' || c == U'\t'; }

// What of `typed` the echo shows, a cell for each character: U'\0' for any cell.
std::u32string cells_of(std::string_view typed) {
    if (typed == end_of_input) return U"^Z";
    std::u32string cells;
    for (char byte : typed) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80 && c < 0xc0) continue;  // the rest of a character
        if (c == ' ' || c == '\t') cells += static_cast<char32_t>(c);
        else cells += c >= 0x20 && c < 0x7f ? static_cast<char32_t>(c) : U'\0';
    }
    return cells;
}

// Where in `line` an echo of `cells` that ends the line starts, comparing no
// blanks; npos when the line does not end so. A tab is drawn as blanks, or as
// ^I (Wine). An echo of blanks alone starts where the line's text ends.
std::size_t echo_start(std::u32string_view line, std::u32string_view cells) {
    std::size_t at = line.size();
    for (std::size_t k = cells.size(); k > 0; --k) {
        const char32_t c = cells[k - 1];
        if (c == U' ') continue;
        while (at > 0 && line[at - 1] == U' ') --at;
        if (c == U'\t') {
            if (at >= 2 && line.substr(at - 2, 2) == U"^I") at -= 2;
            continue;
        }
        if (at == 0 || (c != U'\0' && c != line[at - 1])) return std::u32string_view::npos;
        --at;
    }
    // The blanks that the line typed starts with stand before its first character.
    for (std::size_t b = 0; b < cells.size() && blank(cells[b]) && at > 0 && line[at - 1] == U' '; ++b) --at;
    return at;
}

}  // namespace

typist::typist(std::string_view input, std::size_t width, std::size_t height) : screen_(width, height) {
    for (std::size_t end; (end = input.find('\n')) != input.npos; input.remove_prefix(end + 1)) {
        std::string_view line = input.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines_.emplace_back(line);
    }
    lines_.emplace_back(end_of_input);
    lines_.emplace_back(end_of_input);
}

void typist::show(std::string_view bytes) {
    screen_.show(bytes);
    while (!cut_ && typed_ > read_ && echoed()) ++read_;
}

std::string typist::next() {
    if (typed_ > read_ || typed_ == lines_.size() || cut_) return {};
    if (lines_[typed_].find_first_not_of(" \t") == std::string::npos) {
        cut_ = true;
        std::string rest;
        for (; typed_ < lines_.size(); ++typed_) rest += lines_[typed_] + "\r";
        return rest;
    }
    row_ = screen_.row();
    column_ = screen_.column();
    typed_at_ = screen_.text();
    return lines_[typed_++] + "\r";
}

bool typist::echoed() {
    const std::u32string cells = cells_of(lines_[read_]);
    for (std::size_t row = row_; row < screen_.row(); ++row) {
        std::size_t start = echo_start(screen_.line_at(row), cells);
        if (start == std::u32string_view::npos) continue;
        // Not before the cursor it was typed at: blanks there may be the prompt's.
        if (row == row_) start = std::max(start, column_);
        screens_.push_back(screen_.up_to(row, start));
        places_.push_back(screens_.back().size() - std::min(echoes_, screens_.back().size()));
        echoes_ += screen_.up_to(row + 1, 0).size() - screens_.back().size();
        return true;
    }
    return false;
}

}  // namespace compara
