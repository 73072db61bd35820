// The locale's character set on POSIX systems, where the tool's words go out as
// bytes.
#include "locale.hpp"

#include <clocale>
#include <cstring>

#include <langinfo.h>

namespace compara {

bool utf8_locale() {
    // The character type alone: numbers are still read and written the C way.
    if (!std::setlocale(LC_CTYPE, "")) return false;
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

bool put(std::FILE* to, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0 && !std::ferror(to);
}

}  // namespace compara
