#include "entry/platform.hpp"

#include <cerrno>
#include <cstring>

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>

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

}  // namespace entry::platform

#else

#include <unistd.h>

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

}  // namespace entry::platform

#endif

namespace entry::platform {

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
