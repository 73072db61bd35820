// Prints the end-to-end sessions as JSON, for the web page's test, which runs the
// same sessions through the page. Each byte of a text is one character.
#include <cstdio>
#include <string_view>

#include "sessions.hpp"

namespace {

void text(std::string_view bytes) {
    std::putchar('"');
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\')
            std::printf("\\%c", c);
        else if (byte < 0x20 || byte >= 0x7f)
            std::printf("\\u%04x", byte);
        else
            std::putchar(c);
    }
    std::putchar('"');
}

}  // namespace

int main() {
    std::putchar('[');
    const char* separator = "\n";
    for (const session& s : sessions()) {
        std::printf("%s{\"name\": ", separator);
        text(s.name);
        std::printf(", \"program\": ");
        text(s.program);
        std::printf(", \"input\": ");
        text(s.input);
        std::printf(", \"output\": ");
        text(s.output);
        std::printf(", \"errors\": ");
        text(s.errors);
        std::printf(", \"status\": %d}", s.status);
        separator = ",\n";
    }
    std::printf("\n]\n");
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
