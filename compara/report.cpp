// The report's pieces of text: bytes made visible, lines around a difference,
// two texts side by side, and places as line and column.
#include "report.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace compara {
namespace {

// One byte as the report shows it, and how wide that is.
std::string byte_shown(char c) {
    if (c == '\n') return "\\n";
    if (c == '\t') return "\\t";
    if (c == '\r') return "\\r";
    // Doubled, so that a backslash the program printed is not taken for the start of an escape.
    if (c == '\\') return "\\\\";
    // Where char is signed, a byte from 0x80 up would be negative and print with extra f digits.
    const auto u = static_cast<unsigned char>(c);
    // Bytes outside ASCII are shown one by one, so an accented letter in UTF-8 takes two escapes.
    // What comes out is plain ASCII, and its size is also its width in columns, which the marks
    // rely on.
    if (u < 0x20 || u >= 0x7f) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", u);
        return hex;
    }
    return std::string(1, c);
}

}  // namespace

// Puts each line in brackets with its newline visible, so blanks at the end can be seen: "a\nb"
// becomes [a\n] and, below it, [b].
std::string shown(std::string_view text, std::string_view indent) {
    std::string out;
    std::string line = std::string(indent) + "[";
    for (char c : text) {
        line += byte_shown(c);
        if (c == '\n') {
            out += line + "]\n";
            line = std::string(indent) + "[";
        }
    }
    // The last line may have no newline. Text that ends in one gets no empty brackets after it,
    // but empty text still gives [].
    if (line.size() > indent.size() + 1 || out.empty()) out += line + "]\n";
    return out;
}

std::string around(std::string_view text, std::size_t at, std::string_view indent) {
    at = std::min(at, text.size());
    const auto line_begin = [&](std::size_t pos) -> std::size_t {
        // At 0, pos - 1 would wrap round. Searching from pos - 1 also leaves a newline at pos in
        // the line it ends: in "ab\ncd", position 2 gives 0 and position 4 gives 3.
        if (pos == 0) return 0;
        const std::size_t end = text.rfind('\n', pos - 1);
        return end == text.npos ? 0 : end + 1;
    };
    // From two lines before the byte's to the end of its own.
    const std::size_t line_start = line_begin(at);
    std::size_t from = line_start;
    // from - 1 is the newline that ends the line before, so each step goes back one whole line and
    // stops at the start of the text.
    for (int k = 0; k < 2 && from > 0; ++k) from = line_begin(from - 1);
    std::size_t to = text.find('\n', at);
    to = to == text.npos ? text.size() : to + 1;
    std::string out = shown(text.substr(from, to - from), indent);
    // The mark under the byte: its line's width before it, as shown.
    std::size_t width = indent.size() + 1;
    // Counted as shown, not in raw bytes: a tab before the mark takes two columns.
    for (std::size_t k = line_start; k < at; ++k) width += byte_shown(text[k]).size();
    out += std::string(width, ' ') + "^\n";
    return out;
}

namespace {

constexpr std::size_t most_lines = 20, most_bytes = 200;

// One line ready to print, without its brackets. The mark counts columns of the shown text,
// escapes included; npos means no mark.
struct line_shown {
    std::string text;
    std::size_t mark = std::string::npos;  // the column of the byte at the difference
};

// Lines of `text` from byte `from`, shown, at most `most_lines`, each cut at
// `most_bytes`; the one holding byte `at` marked there.
std::vector<line_shown> shown_lines(std::string_view text, std::size_t from, std::size_t at) {
    std::vector<line_shown> lines;
    line_shown line;
    std::size_t bytes = 0;
    // Runs one step past the last byte, so that a difference at the very end, where one text stops
    // early, still gets its mark.
    for (std::size_t k = from; k <= text.size() && lines.size() < most_lines; ++k) {
        if (k == at) line.mark = line.text.size();
        if (k == text.size()) {
            // An unfinished last line is kept if it has text or the mark; empty text still gives
            // one empty line.
            if (!line.text.empty() || line.mark != std::string::npos || lines.empty()) lines.push_back(line);
            break;
        }
        // The limit counts raw bytes, not shown width; the byte after it adds the ellipsis, once.
        if (bytes < most_bytes) line.text += byte_shown(text[k]);
        if (++bytes == most_bytes + 1) line.text += "…";
        if (text[k] == '\n') {
            lines.push_back(line);
            line = {};
            bytes = 0;
        }
    }
    if (lines.size() == most_lines) lines.back().text += " …";
    return lines;
}

}  // namespace

std::string compared(std::string_view expected, std::string_view got, std::size_t at, std::string_view indent) {
    const auto line_begin = [](std::string_view text, std::size_t pos) -> std::size_t {
        if (pos == 0) return 0;
        const std::size_t end = text.rfind('\n', pos - 1);
        return end == text.npos ? 0 : end + 1;
    };
    // Held within the shorter text, so that the position can be used in both.
    at = std::min({at, expected.size(), got.size()});
    // The start is found in got and used for expected too, so the two line up only if they are the
    // same before at.
    std::size_t from = line_begin(got, at);
    for (int k = 0; k < 2 && from > 0; ++k) from = line_begin(got, from - 1);
    const std::vector<line_shown> want = shown_lines(expected, from, at), have = shown_lines(got, from, at);
    // The width of the left column, with two more for the brackets.
    std::size_t widest = 0;
    for (const auto* lines : {&want, &have})
        for (const line_shown& l : *lines) widest = std::max(widest, l.text.size() + 2);
    std::string out;
    const std::string pad(indent);
    if (widest <= 36) {
        out += pad + "esperado" + std::string(widest - 6, ' ') + "veio\n";
        for (std::size_t k = 0; k < std::max(want.size(), have.size()); ++k) {
            const std::string left = k < want.size() ? "[" + want[k].text + "]" : "";
            const std::string right = k < have.size() ? "[" + have[k].text + "]" : "";
            // The right column starts two past the widest line: with widest at 8, a left side of 6
            // characters gets 4 blanks, and the right begins after 10.
            out += pad + left + std::string(widest + 2 - left.size(), ' ') + right + "\n";
            const std::size_t mark_left = k < want.size() ? want[k].mark : std::string::npos;
            const std::size_t mark_right = k < have.size() ? have[k].mark : std::string::npos;
            if (mark_left == std::string::npos && mark_right == std::string::npos) continue;
            std::string marks(widest + 3 + (k < have.size() ? have[k].text.size() : 0), ' ');
            if (mark_left != std::string::npos) marks[mark_left + 1] = '^';
            if (mark_right != std::string::npos) marks[widest + 3 + mark_right] = '^';
            while (!marks.empty() && marks.back() == ' ') marks.pop_back();
            out += pad + marks + "\n";
        }
    } else {
        for (const auto& [title, lines] : {std::pair{"esperado:", &want}, std::pair{"veio:", &have}}) {
            out += pad + title + "\n";
            for (const line_shown& l : *lines) {
                out += pad + "  [" + l.text + "]\n";
                // Three more columns for the two blanks and the bracket before the text.
                if (l.mark != std::string::npos) out += pad + std::string(l.mark + 3, ' ') + "^\n";
            }
        }
    }
    for (const line_shown& l : have)
        if (l.mark != std::string::npos)
            out += pad + "a sua linha errada:\n" + pad + "  [" + l.text + "]\n" + pad + std::string(l.mark + 3, ' ') + "^\n";
    return out;
}

std::string last_lines(std::string_view text, std::size_t lines, std::size_t bytes, std::string_view indent) {
    std::size_t from = text.size() > bytes ? text.size() - bytes : 0;
    std::size_t count = 0;
    // Goes back from the end counting newlines, except one that ends the text, since it starts no
    // further line. For "a\nb\nc\n" and 2 lines, the newline after a is the second counted, and
    // "b\nc\n" is left. The byte limit may stop this sooner, in the middle of a line.
    for (std::size_t k = text.size(); k > from; --k)
        if (text[k - 1] == '\n' && k != text.size() && ++count == lines) {
            from = k;
            break;
        }
    std::string out = from > 0 ? std::string(indent) + "[…]\n" : "";
    return out + shown(text.substr(from), indent);
}

std::string place(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1);
    // Both numbers start at 1. In "ab\ncd" position 4 has its newline at 2, so the column is 2; on
    // the first line there is no newline to subtract. Columns count bytes, not letters.
    const std::size_t column = start == text.npos || at == 0 ? at + 1 : at - start;
    return "linha " + std::to_string(line) + ", coluna " + std::to_string(column);
}

}  // namespace compara
