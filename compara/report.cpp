// The report's pieces of text: bytes made visible, lines around a difference,
// two texts side by side, and places as line and column.
#include "report.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "cases.hpp"
#include "judge.hpp"
#include "options.hpp"

namespace compara {

std::size_t printable(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned first = byte(0);
    if (first < 0x80) return first >= 0x20 && first < 0x7f ? 1 : 0;
    // The well-formed sequences: no overlong form, no surrogate, nothing past U+10FFFF.
    std::size_t size = 0;
    unsigned low = 0x80, high = 0xbf, code = 0;
    if (first >= 0xc2 && first <= 0xdf) size = 2, code = first & 0x1f;
    else if (first >= 0xe0 && first <= 0xef) {
        size = 3, code = first & 0x0f;
        if (first == 0xe0) low = 0xa0;
        if (first == 0xed) high = 0x9f;
    } else if (first >= 0xf0 && first <= 0xf4) {
        size = 4, code = first & 0x07;
        if (first == 0xf0) low = 0x90;
        if (first == 0xf4) high = 0x8f;
    } else return 0;
    for (std::size_t k = 1; k < size; ++k) {
        const unsigned next = byte(k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return 0;
        code = code << 6 | (next & 0x3f);
    }
    // The C1 controls, which some terminals obey; the marks that reorder or hide
    // text; the line and paragraph separators; and the two that XML cannot hold.
    const bool hidden = code < 0xa0 || code == 0xad || code == 0x61c || (code >= 0x200b && code <= 0x200f) ||
                        (code >= 0x2028 && code <= 0x202e) || (code >= 0x2060 && code <= 0x2069) ||
                        code == 0xfeff || code == 0xfffe || code == 0xffff;
    return hidden ? 0 : size;
}

std::string escaped(unsigned char byte) {
    constexpr char hex[] = "0123456789abcdef";
    return {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
}

std::string visible(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        const char c = text[k];
        if (c == '\n' || c == '\t' || c == '\r' || c == '\\') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\\\";
            ++k;
        } else if (const std::size_t size = printable(text.substr(k))) {
            out.append(text.substr(k, size));
            k += size;
        } else {
            out += escaped(static_cast<unsigned char>(c));
            ++k;
        }
    }
    return out;
}

std::size_t columns(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string_view whole_characters(std::string_view text, std::size_t size) {
    if (size >= text.size()) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80) --size;
    return text.substr(0, size);
}

namespace {

// The byte at which the visible text's column `column` begins.
std::size_t offset_of(std::string_view text, std::size_t column) {
    std::size_t k = 0;
    for (std::size_t seen = 0; k < text.size(); ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xc0) != 0x80 && seen++ == column) break;
    return k;
}

// Where a piece of a visible line, at most `room` columns, ends: before an escape
// that would not fit whole, so that no "\n" is cut into "\" and "n". Each
// backslash of a visible text begins an escape: "\x" and two digits, or one more.
std::size_t piece_end(std::string_view line, std::size_t room) {
    std::size_t k = 0;
    for (std::size_t used = 0; k < line.size();) {
        const std::string_view rest = line.substr(k);
        const std::size_t size = rest[0] != '\\' ? offset_of(rest, 1) : rest.size() > 1 && rest[1] == 'x' ? 4 : 2;
        if ((used += columns(rest.substr(0, size))) > room) break;
        k += size;
    }
    return k;
}

// The character at byte `at` of `text`, as the report shows it, and its size there.
std::pair<std::string, std::size_t> character_shown(std::string_view text, std::size_t at) {
    const std::size_t size = text[at] == '\\' ? 0 : printable(text.substr(at));
    if (size) return {std::string(text.substr(at, size)), size};
    return {visible(text.substr(at, 1)), 1};
}

}  // namespace

std::pair<std::string, std::size_t> fitted(std::string_view line, std::size_t mark, std::size_t room) {
    const std::size_t total = columns(line);
    room = std::max(room, std::size_t{12});
    if (total <= room) return {std::string(line), mark};
    // "…" takes the room of the "..." that stands for it in plain ASCII.
    constexpr std::size_t cut = 3;
    // From its start, or else with the mark in the middle of what is kept.
    std::size_t first = 0;
    if (mark != std::string::npos && mark + cut + 1 > room) first = std::min(mark - room / 2, total - (room - cut));
    std::size_t width = room - (first > 0 ? cut : 0);
    const bool cut_back = first + width < total;
    if (cut_back) width -= cut;
    const std::size_t begin = offset_of(line, first), end = offset_of(line, first + width);
    std::string kept = first > 0 ? "…" : "";
    kept.append(line.substr(begin, end - begin));
    if (cut_back) kept += "…";
    return {kept, mark == std::string::npos ? mark : mark - first + (first > 0 ? 1 : 0)};
}

std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(at, end - at));
        at = end + 1;
        // Its next lines under its own words, four columns in.
        const std::string lead(std::min(line.find_first_not_of(' '), line.size()) + 4, ' ');
        while (columns(line) > width) {
            const std::size_t blank = line.rfind(' ', offset_of(line, width));
            // A word too long for any line, cut.
            if (blank == line.npos || blank <= lead.size()) {
                line = fitted(line, std::string::npos, width).first;
                break;
            }
            out.append(line, 0, blank) += '\n';
            line = lead + line.substr(blank + 1);
        }
        out.append(line) += '\n';
    }
    return out;
}

namespace {

// The room for a line's text in brackets after `indent`.
std::size_t room_after(std::string_view indent) {
    return report_width > indent.size() + 2 ? report_width - indent.size() - 2 : 0;
}

std::string bracketed(std::string_view indent, std::string_view line) {
    std::string out(indent);
    ((out += '[') += fitted(line, std::string::npos, room_after(indent)).first) += "]\n";
    return out;
}

}  // namespace

std::string shown(std::string_view text, std::string_view indent) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        out += bracketed(indent, visible(text.substr(at, end - at)));
        at = end;
    }
    return out.empty() ? bracketed(indent, "") : out;
}

std::string shown_whole(std::string_view text, std::string_view indent) {
    std::string out;
    const std::size_t room = std::max(room_after(indent), std::size_t{12});
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        std::string line = visible(text.substr(at, end - at));
        at = end;
        do {
            const std::size_t cut = piece_end(line, room);
            ((out += indent) += '[') += line.substr(0, cut) + "]\n";
            line.erase(0, cut);
        } while (!line.empty());
    }
    return out.empty() ? bracketed(indent, "") : out;
}

std::string around(std::string_view text, std::size_t at, std::string_view indent) {
    at = std::min(at, text.size());
    const auto line_begin = [&](std::size_t pos) -> std::size_t {
        if (pos == 0) return 0;
        const std::size_t end = text.rfind('\n', pos - 1);
        return end == text.npos ? 0 : end + 1;
    };
    // From two lines before the byte's to the end of its own.
    const std::size_t line_start = line_begin(at);
    std::size_t from = line_start;
    for (int k = 0; k < 2 && from > 0; ++k) from = line_begin(from - 1);
    std::size_t to = text.find('\n', at);
    to = to == text.npos ? text.size() : to + 1;
    std::string out = line_start > from ? shown(text.substr(from, line_start - from), indent) : "";
    // The mark under the byte: its line's width before it, as shown.
    const auto [line, mark] = fitted(visible(text.substr(line_start, to - line_start)),
                                     columns(visible(text.substr(line_start, at - line_start))), room_after(indent));
    if (to > line_start || out.empty()) ((out += indent) += '[') += line + "]\n";
    out += std::string(indent.size() + 1 + mark, ' ') + "^\n";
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
    bool marked = false;
    for (std::size_t k = from; k <= text.size() && lines.size() < most_lines;) {
        if (!marked && k >= at) {
            line.mark = columns(line.text);
            marked = true;
        }
        if (k == text.size()) {
            if (!line.text.empty() || line.mark != std::string::npos || lines.empty()) lines.push_back(line);
            break;
        }
        const auto [piece, size] = character_shown(text, k);
        if (bytes < most_bytes) line.text += piece;
        bytes += size;
        if (bytes > most_bytes && bytes - size <= most_bytes) line.text += "…";
        if (text[k] == '\n') {
            lines.push_back(line);
            line = {};
            bytes = 0;
        }
        k += size;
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
    at = std::min({at, expected.size(), got.size()});
    std::size_t from = line_begin(got, at);
    for (int k = 0; k < 2 && from > 0; ++k) from = line_begin(got, from - 1);
    const std::vector<line_shown> want = shown_lines(expected, from, at), have = shown_lines(got, from, at);
    std::size_t widest = 0;
    for (const auto* lines : {&want, &have})
        for (const line_shown& l : *lines) widest = std::max(widest, columns(l.text) + 2);
    widest = std::max(widest, std::size_t{8});  // as wide as its title
    std::string out;
    const std::string pad(indent);
    if (widest <= 36) {
        out += pad + "esperado" + std::string(widest - 6, ' ') + "veio\n";
        for (std::size_t k = 0; k < std::max(want.size(), have.size()); ++k) {
            const std::string left = k < want.size() ? "[" + want[k].text + "]" : "";
            const std::string right = k < have.size() ? "[" + have[k].text + "]" : "";
            out += pad + left + std::string(widest + 2 - columns(left), ' ') + right + "\n";
            const std::size_t mark_left = k < want.size() ? want[k].mark : std::string::npos;
            const std::size_t mark_right = k < have.size() ? have[k].mark : std::string::npos;
            if (mark_left == std::string::npos && mark_right == std::string::npos) continue;
            // Room for a mark just past the end of the learner's line, where its text ends early.
            std::string marks(widest + 4 + (k < have.size() ? columns(have[k].text) : 0), ' ');
            if (mark_left != std::string::npos) marks[mark_left + 1] = '^';
            if (mark_right != std::string::npos) marks[widest + 3 + mark_right] = '^';
            while (!marks.empty() && marks.back() == ' ') marks.pop_back();
            out += pad + marks + "\n";
        }
    } else {
        for (const auto& [title, lines] : {std::pair{"esperado:", &want}, std::pair{"veio:", &have}}) {
            out += pad + title + "\n";
            for (const line_shown& l : *lines) {
                const auto [text, mark] = fitted(l.text, l.mark, room_after(pad + "  "));
                out += pad + "  [" + text + "]\n";
                if (mark != std::string::npos) out += pad + std::string(mark + 3, ' ') + "^\n";
            }
        }
    }
    return out;
}

std::string last_lines(std::string_view text, std::size_t lines, std::size_t bytes, std::string_view indent) {
    std::size_t from = text.size() > bytes ? text.size() - bytes : 0;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xc0) == 0x80) ++from;
    std::size_t count = 0;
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

// Case numbers as a reader takes them in: runs of three or more as a range.
std::string case_numbers(const std::vector<std::size_t>& cases) {
    std::string text;
    for (std::size_t k = 0; k < cases.size();) {
        std::size_t last = k;
        while (last + 1 < cases.size() && cases[last + 1] == cases[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(cases[k]);
        if (last > k) text += last >= k + 2 ? "–" : ", ";
        if (last > k) text += std::to_string(cases[last]);
        k = last + 1;
    }
    return text;
}

// The ASCII forms of the tool's own accented words, for a reader whose terminal
// is not UTF-8.
std::string plain(std::string_view text) {
    static constexpr struct {
        std::string_view from, to;
    } forms[] = {{"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"é", "e"}, {"ê", "e"}, {"í", "i"},
                 {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ú", "u"}, {"ç", "c"}, {"Á", "A"}, {"É", "E"},
                 {"Ó", "O"}, {"Ç", "C"}, {"–", "-"}, {"…", "..."}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        bool replaced = false;
        for (const auto& f : forms)
            if (text.substr(k, f.from.size()) == f.from) {
                out += f.to;
                k += f.from.size();
                replaced = true;
                break;
            }
        if (replaced) continue;
        // Any other byte beyond ASCII, a learner's letter among them, as the report
        // shows a byte it cannot print.
        const auto u = static_cast<unsigned char>(text[k++]);
        if (u < 0x80) out += static_cast<char>(u);
        else out += escaped(u);
    }
    return out;
}

namespace {

// Why a value is free, and what it may be.
std::string free_value(std::string_view input) {
    // Eleven digits in a row are past any int.
    bool beyond = false;
    for (std::size_t k = 0, run = 0; k < input.size(); ++k) {
        run = std::isdigit(static_cast<unsigned char>(input[k])) ? run + 1 : 0;
        beyond = beyond || run > 10;
    }
    return std::string(beyond ? "um número para lá de int" : "uma leitura que falhou") +
           ": o valor é livre, mas tem de ser um int, de -2147483648 a 2147483647";
}

}  // namespace

// A wrong case as the report shows it: its input, why, and the texts where it
// goes wrong, or what it printed before a limit stopped it.
std::string wrong_case(const options& o, const test_case& c, const expected& want, const outcome& got,
                       const verdict& v) {
    const outcome& ref = want.run;
    std::string text = "  entrada:\n" + shown(c.input, "    ");
    if (got.end == ending::memory || got.end == ending::disk) {
        text += "  " + v.why + " (" + std::to_string(got.end == ending::memory ? o.memory_mib : o.disk_mib) + " MiB)\n";
    } else if (got.end == ending::timed_out || got.end == ending::too_much_output) {
        char limits[64];
        std::snprintf(limits, sizeof limits, " (%llu KiB)", o.output_kib);
        text += "  " + v.why + (got.end == ending::too_much_output ? limits : "");
        text += "; o que imprimiu até ali, no fim o pedido em que estava:\n";
        text += around(got.out, got.out.size(), "    ");
    } else if (v.shown == verdict::view::screen) {
        text += "  " + v.why + "; o que estava no ecrã quando esperou:\n" +
                 (v.screen.empty() ? "    nada\n" : around(v.screen, v.screen.size(), "    "));
    } else if (v.shown == verdict::view::alone) {
        text += "  " + v.why + "\n";
    } else if (v.shown == verdict::view::wait) {
        text += "  " + v.why + ", na " + place(got.out, v.at) + " da saída; o que estava no ecrã quando esperou:\n" +
                 (v.at == 0 ? "    nada\n" : around(std::string_view(got.out).substr(0, v.at), v.at, "    "));
    } else if (!v.allowed.empty()) {
        text += "  " + v.why + ", na " + place(got.out, v.at) + " da saída\n  permitido: ";
        text += v.allowed.size() > 1 && v.allowed.front() == '"' && v.allowed.back() == '"'
                     ? "\n" + shown(v.allowed.substr(1, v.allowed.size() - 2), "    ")
                     : v.allowed + "\n";
        text += "  a saída da referência, um exemplo do que é permitido:\n" +
                 around(ref.out, ref.out.size(), "    ") + "  veio:\n" +
                 around(got.out, v.at, "    ");
    } else {
        std::size_t agree = 0;
        const std::string_view best = closest(want, got.out, agree, true);
        const std::string shown_best = best.data() == ref.out.data() ? ref.out : filled(best, got.out);
        text += "  " + v.why + ", na " + place(got.out, v.at) + " da saída:\n" +
                 compared(shown_best, got.out, v.at, "    ");
        if (const std::string words = in_words(shown_best, got.out, v.at); !words.empty())
            text += "  " + words + "\n";
        if (shown_best.find(free_int) != std::string::npos)
            text += "  " + std::string(free_int) + ": " + free_value(c.input) + "\n";
    }
    if (got.signal || got.status != 0 || got.out.size() < ref.out.size()) {
        if (!got.err.empty())
            text += "  a saída de erros, no fim:\n" + last_lines(got.err, 10, 2000, "    ");
    }
    return text;
}

}  // namespace compara
