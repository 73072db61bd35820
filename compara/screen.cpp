// What a console shows, from the bytes a pseudo console sends: the escape
// sequences that a console sends for its screen (the cursor's moves, erasing, the
// title and colours, which show nothing), over a grid of lines.
#include "screen.hpp"

#include <algorithm>
#include <charconv>

namespace compara {
namespace {

// Turns a console's byte stream into a grid of code points and hands it back as UTF-8. Incoming
// bytes join whatever the last call left incomplete, then are cut one at a time into an escape
// sequence, a control byte or a character, and each moves the cursor or changes a cell. The
// cursor's row counts from the top of the screen, while the list of lines also holds those
// scrolled off above it, so a cell is found by adding the two. The readers change nothing and can
// be called between any two pieces of input.
constexpr char escape = '\x1b';

// The numbers of a sequence's parameters, `fallback` for one left out.
std::size_t parameter(std::string_view parameters, std::size_t index, std::size_t fallback) {
    for (std::size_t k = 0; k < index; ++k) {
        const std::size_t semicolon = parameters.find(';');
        if (semicolon == parameters.npos) return fallback;
        parameters.remove_prefix(semicolon + 1);
    }
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(parameters.data(), parameters.data() + parameters.size(), n);
    return error == std::errc() && end != parameters.data() ? n : fallback;
}

// The length of the whole sequence at the front of `bytes`, or 0 while it is cut short.
std::size_t sequence_length(std::string_view bytes) {
    if (bytes.size() < 2) return 0;
    if (bytes[1] == '[') {
        // The parameters end at the first byte from 0x40 to 0x7e, which is also the command: ESC [
        // 2 J is 4 bytes long.
        for (std::size_t k = 2; k < bytes.size(); ++k)
            if (bytes[k] >= 0x40 && bytes[k] <= 0x7e) return k + 1;
        return 0;
    }
    if (bytes[1] == ']') {  // a title, up to BEL or ESC backslash
        for (std::size_t k = 2; k < bytes.size(); ++k) {
            if (bytes[k] == '\a') return k + 1;
            if (bytes[k] == escape && k + 1 < bytes.size() && bytes[k + 1] == '\\') return k + 2;
        }
        return 0;
    }
    return 2;  // ESC and one more: nothing that shows
}

// The UTF-8 character at the front of `bytes`: its code point and length, or a
// length of 0 while it is cut short. A byte that starts no character is itself.
std::size_t character(std::string_view bytes, char32_t& c) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    // Bytes from 0x80 to 0xbf only continue a character, so one met here is taken alone, as the
    // ASCII ones are.
    const std::size_t size = byte < 0xc0 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
    if (size == 1) {
        c = byte;
        return 1;
    }
    if (bytes.size() < size) return 0;
    // The mask keeps the first byte's payload: 5, 4 or 3 bits for sizes 2, 3 and 4. E2 82 AC gives
    // 2, then 0x82, then 0x20AC.
    c = byte & (0x3f >> (size - 1));
    for (std::size_t k = 1; k < size; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3f);
    return size;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

std::u32string_view without_trailing_blanks(std::u32string_view line) {
    const std::size_t end = line.find_last_not_of(U' ');
    return line.substr(0, end == line.npos ? 0 : end + 1);
}

}  // namespace

// At least one column and one row, since later code subtracts 1 from both. `lines_` is sized from
// `height_`, which must stay declared before it.
screen::screen(std::size_t width, std::size_t height)
    : width_(std::max<std::size_t>(width, 1)), height_(std::max<std::size_t>(height, 1)), lines_(height_) {}

void screen::show(std::string_view bytes) {
    pending_ += bytes;
    std::string_view rest = pending_;
    while (!rest.empty()) {
        std::size_t used = 1;
        if (rest[0] == escape) {
            if ((used = sequence_length(rest)) == 0) break;
            // For ESC [ 12;40 H, `used` is 8: the command is the byte at 7 and the parameters are
            // the 5 bytes from 2.
            if (rest[1] == '[') sequence(rest[used - 1], rest.substr(2, used - 3));
        } else if (static_cast<unsigned char>(rest[0]) < 0x20 || rest[0] == '\x7f') {
            control(rest[0]);
        } else {
            char32_t c = 0;
            if ((used = character(rest, c)) == 0) break;
            put(c);
        }
        rest.remove_prefix(used);
    }
    // `rest` is a view into `pending_`, so the bytes used are dropped only now, when it is no
    // longer read; what stays is the incomplete tail.
    pending_.erase(0, pending_.size() - rest.size());
}

std::u32string& screen::line() { return lines_[top_ + row_]; }

void screen::put(char32_t c) {
    // The wrap waits for the next character: after the last column is filled, `column_` equals
    // `width_`, and a carriage return then still goes back to the start of the same line.
    if (column_ >= width_) {
        column_ = 0;
        line_feed();
    }
    // Taken after the line feed, which can add a line and so move the vector's strings.
    std::u32string& l = line();
    if (l.size() <= column_) l.resize(column_ + 1, U' ');
    l[column_++] = c;
}

// The column stays as it is. On the last row the screen moves down instead of the cursor: `top_`
// and the list grow by one together, which keeps `lines_` at `top_ + height_` entries.
void screen::line_feed() {
    if (row_ + 1 < height_) {
        ++row_;
        return;
    }
    ++top_;
    lines_.emplace_back();
}

void screen::control(char c) {
    switch (c) {
    case '\r': column_ = 0; break;
    case '\n': line_feed(); break;
    case '\b': column_ -= column_ > 0 ? 1 : 0; break;
    // To the next multiple of 8, so from column 5 or 0 to 8, but not past the last column.
    case '\t': column_ = std::min(width_ - 1, (column_ / 8 + 1) * 8); break;
    default: break;  // BEL and the rest show nothing
    }
}

void screen::erase_line(std::size_t from, std::size_t to) {
    std::u32string& l = line();
    // Cells past the stored text are blank already, so the line is not lengthened.
    for (std::size_t k = from; k < std::min(to, l.size()); ++k) l[k] = U' ';
}

void screen::sequence(char final, std::string_view parameters) {
    if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>')) return;  // modes: nothing shows
    // A count or position left out, or given as 0, means 1.
    const std::size_t n = std::max<std::size_t>(parameter(parameters, 0, 1), 1);
    switch (final) {
    case 'A': row_ -= std::min(row_, n); break;
    case 'B': row_ = std::min(height_ - 1, row_ + n); break;
    case 'C': column_ = std::min(width_ - 1, column_ + n); break;
    case 'D': column_ -= std::min(column_, n); break;
    case 'G': column_ = std::min(width_, n) - 1; break;
    case 'd': row_ = std::min(height_, n) - 1; break;
    case 'H':
    case 'f':
        row_ = std::min(height_, n) - 1;
        column_ = std::min(width_, std::max<std::size_t>(parameter(parameters, 1, 1), 1)) - 1;
        break;
    case 'K': {
        // Read again because here 0 has its own meaning, which `n` has turned into 1.
        const std::size_t how = parameter(parameters, 0, 0);
        if (how == 0) erase_line(column_, width_);
        else if (how == 1) erase_line(0, column_ + 1);
        else erase_line(0, width_);
        break;
    }
    case 'J': {
        const std::size_t how = parameter(parameters, 0, 0);
        const std::size_t cursor = top_ + row_;
        for (std::size_t k = top_; k < top_ + height_; ++k) {
            // Whole lines below or above the cursor; its own line is erased in part further down.
            // From 2 up the whole screen goes, but lines before `top_` stay and the cursor does
            // not move.
            if ((how == 0 && k > cursor) || (how == 1 && k < cursor) || how >= 2) lines_[k].clear();
        }
        if (how == 0) erase_line(column_, width_);
        if (how == 1) erase_line(0, column_ + 1);
        break;
    }
    default: break;  // colours and the rest show nothing
    }
}

std::string screen::text() const {
    std::size_t last = top_ + row_;
    // Looks from the bottom up for text below the cursor, as a program may have moved the cursor
    // back up; without any, the cursor's line is the last.
    for (std::size_t k = lines_.size(); k-- > last + 1;)
        if (!without_trailing_blanks(lines_[k]).empty()) {
            last = k;
            break;
        }
    std::string out;
    for (std::size_t k = 0; k <= last; ++k) {
        for (char32_t c : without_trailing_blanks(lines_[k])) append_utf8(out, c);
        if (k < last) out += '\n';
    }
    return out;
}

std::string screen::before_cursor() const {
    std::string out = up_to(row(), column_);
    // With no line end found, `rfind` gives `npos`, and adding 1 wraps to 0: the whole text is the
    // cursor's line.
    return out.substr(out.rfind('\n') + 1);
}

// The view points into the stored line, so it holds only until the next `show`.
std::u32string_view screen::line_at(std::size_t row) const {
    return row < lines_.size() ? without_trailing_blanks(lines_[row]) : std::u32string_view();
}

std::string screen::up_to(std::size_t row, std::size_t column) const {
    std::string out;
    for (std::size_t k = 0; k < row; ++k) {
        for (char32_t c : line_at(k)) append_utf8(out, c);
        out += '\n';
    }
    std::u32string shown(row < lines_.size() ? std::u32string_view(lines_[row]).substr(0, column) : U"");
    // A cursor moved beyond the text has blanks before it that no cell stores: "ab" up to column 5
    // becomes "ab" and three blanks.
    shown.resize(column, U' ');
    for (char32_t c : shown) append_utf8(out, c);
    return out;
}

}  // namespace compara
