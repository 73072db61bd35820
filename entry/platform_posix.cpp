// The operating system's calls on POSIX systems: Linux, and macOS for the opener.
#include "entry/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "entry/c_text.hpp"

extern char** environ;

namespace entry::platform {

std::size_t read_in(std::span<char> into) {
    for (;;) {
        const ssize_t got = ::read(0, into.data(), into.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

void give_back(std::size_t unread) {
    // A pipe or a terminal cannot seek, and then the bytes are gone, as they are
    // for the C library's own reads; where the seek fails, nothing else changes.
    if (unread > 0) (void)::lseek(0, -static_cast<off_t>(unread), SEEK_CUR);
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
// no shell ever parses it as a command. The wait is the C library's `system`'s: Ctrl-C and
// Ctrl-\ at the terminal reach the opener, while the program ignores them and
// goes on once the opener ends. The opener gets each of them at its default,
// unless the program was started with it ignored: then it stays ignored there too.
namespace {

// The first executable file of that name on PATH, as execvp finds it; false if none.
bool find_on_path(std::string_view name, char (&found)[4096]) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/bin:/usr/bin";
    for (;;) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        std::string_view dir = rest.substr(0, colon);
        if (dir.empty()) dir = ".";  // an empty entry is the current directory
        if (dir.size() + 1 + name.size() < sizeof found) {
            char* end = std::copy(dir.begin(), dir.end(), found);
            *end++ = '/';
            *std::copy(name.begin(), name.end(), end) = '\0';
            struct stat file {};
            if (stat(found, &file) == 0 && S_ISREG(file.st_mode) && access(found, X_OK) == 0) return true;
        }
        if (colon == rest.size()) return false;
        rest.remove_prefix(colon + 1);
    }
}

// Starts the opener as execvp would: a file that the kernel will not run as it is
// (a script without "#!") goes to the standard shell as a script, with the address
// still an argument of its own and never part of a command line.
int spawn_opener(pid_t& child, char* opener, char* address, const posix_spawnattr_t* attributes) {
    char* argv[] = {opener, address, nullptr};
    const int error = posix_spawnp(&child, opener, nullptr, attributes, argv, environ);
    char script[4096];
    if (error != ENOEXEC || !find_on_path(opener, script)) return error;
    char shell[] = "/bin/sh";
    char* shell_argv[] = {shell, script, address, nullptr};
    return posix_spawn(&child, shell, nullptr, attributes, shell_argv, environ);
}

}  // namespace

int open_address(std::string_view url) {
#ifdef __APPLE__
    char opener[] = "open";
#else
    char opener[] = "xdg-open";
#endif
    c_text address(url);
    if (!address.fits()) return ENAMETOOLONG;

    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
    if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    int error = spawn_opener(child, opener, address.get(), &attributes);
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

// A terminal window belongs to its shell, which stays.
bool window_closes_with_program() { return false; }

void hold_window() {}

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
