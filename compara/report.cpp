#include "report.hpp"

#include <algorithm>
#include <cstdio>

namespace compara {
namespace {

// One byte as the report shows it, and how wide that is.
std::string byte_shown(char c) {
    if (c == '\n') return "\\n";
    if (c == '\t') return "\\t";
    if (c == '\r') return "\\r";
    if (c == '\\') return "\\\\";
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", u);
        return hex;
    }
    return std::string(1, c);
}

}  // namespace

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
    if (line.size() > indent.size() + 1 || out.empty()) out += line + "]\n";
    return out;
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
    std::string out = shown(text.substr(from, to - from), indent);
    // The mark under the byte: its line's width before it, as shown.
    std::size_t width = indent.size() + 1;
    for (std::size_t k = line_start; k < at; ++k) width += byte_shown(text[k]).size();
    out += std::string(width, ' ') + "^\n";
    return out;
}

std::string place(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1);
    const std::size_t column = start == text.npos || at == 0 ? at + 1 : at - start;
    return "linha " + std::to_string(line) + ", coluna " + std::to_string(column);
}

}  // namespace compara
