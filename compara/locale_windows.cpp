// The tool's words on Windows: in the console as its own characters, whatever its
// code page, and as UTF-8 bytes where the output is a file or a pipe.
#include "locale.hpp"

#include <algorithm>
#include <cerrno>

#include "text_windows.hpp"

namespace compara {

bool utf8_locale() { return true; }

bool put(std::FILE* to, std::string_view text) {
    if (std::fflush(to) != 0) return false;
    const HANDLE h = GetStdHandle(to == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
        const std::wstring wide = from_utf8(text);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD put = 0;
            const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
            if (!WriteConsoleW(h, wide.data() + at, size, &put, nullptr) || put == 0) return errno = EIO, false;
            at += put;
        }
        return true;
    }
    for (std::size_t at = 0; at < text.size();) {
        DWORD put = 0;
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 1 << 20));
        if (!WriteFile(h, text.data() + at, size, &put, nullptr) || put == 0)
            return errno = GetLastError() == ERROR_DISK_FULL || GetLastError() == ERROR_HANDLE_DISK_FULL ? ENOSPC : EIO,
                   false;
        at += put;
    }
    return true;
}

}  // namespace compara
