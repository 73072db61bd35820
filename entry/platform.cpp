#include "entry/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A NUL-terminated copy of a short text, for the operating system's calls.
class c_text {
public:
    explicit c_text(std::string_view text) : fits_(text.size() < sizeof text_) {
        *std::copy_n(text.data(), fits_ ? text.size() : 0, text_) = '\0';
    }
    bool fits() const { return fits_; }
    char* get() { return text_; }

private:
    bool fits_;
    char text_[512];
};

}  // namespace

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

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

}  // namespace entry::platform

#else

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace entry::platform {

std::size_t read_in(std::span<char> into) {
    for (;;) {
        const ssize_t got = ::read(0, into.data(), into.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

bool input_ready() {
    pollfd in{0, POLLIN, 0};
    return ::poll(&in, 1, 0) == 1;
}

namespace {

// Writes all of the bytes to a descriptor; 0, or the error number.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

}  // namespace

int write_out(std::string_view bytes) { return write_all(1, bytes); }

int close_out() { return ::close(1) == 0 || errno == EINTR ? 0 : errno; }

void write_err(std::string_view bytes) { (void)write_all(2, bytes); }

// The desktop's own opener, started directly: the address is one argument and
// no shell ever parses it. The wait is the C library's `system`'s: Ctrl-C and
// Ctrl-\ at the terminal reach the opener, which starts with them at their
// defaults, while the program ignores them and goes on once the opener ends.
int open_address(std::string_view url) {
#ifdef __APPLE__
    char opener[] = "open";
#else
    char opener[] = "xdg-open";
#endif
    c_text address(url);
    if (!address.fits()) return ENAMETOOLONG;
    char* argv[] = {opener, address.get(), nullptr};

    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    int error = posix_spawnp(&child, opener, nullptr, &attributes, argv, environ);
    int status = 0;
    if (error == 0) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // Where the child is started by fork and exec, an opener that could not
        // be run shows only as the shell's status for "not found".
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) error = ENOENT;
    }
    posix_spawnattr_destroy(&attributes);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return error;
}

int make_folder(std::string_view name) {
    c_text path(name);
    if (!path.fits()) return ENAMETOOLONG;
    if (mkdir(path.get(), 0777) == 0) return 0;
    const int error = errno;
    struct stat found {};
    return error == EEXIST && stat(path.get(), &found) == 0 && S_ISDIR(found.st_mode) ? 0 : error;
}

}  // namespace entry::platform

#endif

namespace entry::platform {

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
