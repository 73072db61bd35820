// The operating system's calls on Windows.
#include "entry/platform.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "entry/c_text.hpp"

namespace entry::platform {

std::size_t read_in(std::span<char> into) {
    // Binary input: a carriage return is white space like any other, and a
    // Ctrl-Z byte stops every read just as the end of the input does.
    static const bool binary = _setmode(0, _O_BINARY) != -1;
    (void)binary;
    const auto want = static_cast<unsigned>(into.size() < 0x10000 ? into.size() : 0x10000);
    const int got = _read(0, into.data(), want);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// The C runtime's own reads give nothing back either: at exit it drops what it
// has buffered of an input stream and leaves the handle's position where its
// last read left it.
void give_back(std::size_t) {}

bool input_ready() { return false; }

// Standard output stays in text mode, so that each line end is written as the
// console and other Windows programs expect it.
int write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto want = static_cast<unsigned>(bytes.size() < 0x10000 ? bytes.size() : 0x10000);
        const int put = _write(1, bytes.data(), want);
        if (put <= 0) return put < 0 && errno != 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

int close_out() { return _close(1) == 0 ? 0 : errno; }

void write_err(std::string_view bytes) {
    (void)_write(2, bytes.data(), static_cast<unsigned>(bytes.size()));
}

int open_address(std::string_view url) {
    c_text address(url);
    if (!address.fits()) return ENAMETOOLONG;
    const auto done = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", address.get(), nullptr, nullptr, SW_SHOWNORMAL));
    return done > 32 ? 0 : done == SE_ERR_NOASSOC || done == ERROR_FILE_NOT_FOUND ? ENOENT : EIO;
}

int make_folder(std::string_view name) {
    c_text path(name);
    if (!path.fits()) return ENAMETOOLONG;
    if (CreateDirectoryA(path.get(), nullptr)) return 0;
    const DWORD error = GetLastError();
    const DWORD found = GetFileAttributesA(path.get());
    if (error == ERROR_ALREADY_EXISTS && found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return error == ERROR_ALREADY_EXISTS ? EEXIST : error == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
