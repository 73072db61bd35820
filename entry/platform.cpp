#include "entry/platform.hpp"

#include <cerrno>
#include <cstring>

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <string>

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

void write_err(std::string_view bytes) {
    (void)_write(2, bytes.data(), static_cast<unsigned>(bytes.size()));
}

int open_address(std::string_view url) {
    const std::string address(url);
    const auto done = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return done > 32 ? 0 : done == SE_ERR_NOASSOC || done == ERROR_FILE_NOT_FOUND ? ENOENT : EIO;
}

int make_folder(std::string_view name) {
    const std::string path(name);
    if (CreateDirectoryA(path.c_str(), nullptr)) return 0;
    const DWORD error = GetLastError();
    const DWORD found = GetFileAttributesA(path.c_str());
    if (error == ERROR_ALREADY_EXISTS && found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return error == ERROR_ALREADY_EXISTS ? EEXIST : error == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

}  // namespace entry::platform

#else

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace entry::platform {

std::size_t read_in(std::span<char> into) {
    for (;;) {
        const ssize_t got = ::read(0, into.data(), into.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

int write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(1, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

void write_err(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(2, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

// The desktop's own opener, started directly: the address is one argument and
// no shell ever parses it.
int open_address(std::string_view url) {
#ifdef __APPLE__
    char opener[] = "open";
#else
    char opener[] = "xdg-open";
#endif
    std::string address(url);
    char* argv[] = {opener, address.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, opener, nullptr, nullptr, argv, environ)) return error;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

int make_folder(std::string_view name) {
    const std::string path(name);
    if (mkdir(path.c_str(), 0777) == 0) return 0;
    const int error = errno;
    struct stat found {};
    return error == EEXIST && stat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode) ? 0 : error;
}

}  // namespace entry::platform

#endif

namespace entry::platform {

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
