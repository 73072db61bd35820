// The operating system's calls on Windows.
#include "entry/platform.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "entry/c_text.hpp"
#include "entry/console_window.hpp"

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

namespace {

bool is_console(DWORD which) {
    const HANDLE stream = GetStdHandle(which);
    DWORD mode = 0;
    return stream != nullptr && stream != INVALID_HANDLE_VALUE && GetFileType(stream) == FILE_TYPE_CHAR &&
           GetConsoleMode(stream, &mode);
}

}  // namespace

// After a double-click the program is the only process on the console that Windows
// made for it, and the window would close with it.
bool window_closes_with_program() {
    DWORD processes[2];
    const DWORD count = GetConsoleProcessList(processes, 2);
    return keeps_window_open(count, is_console(STD_INPUT_HANDLE), is_console(STD_OUTPUT_HANDLE));
}

// The console itself is opened afresh: standard output is closed by now.
void hold_window() {
    const HANDLE out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    if (out != INVALID_HANDLE_VALUE && in != INVALID_HANDLE_VALUE) {
        constexpr char ask[] = "\r\n\r\nPrima Enter para fechar esta janela.";
        DWORD written = 0;
        WriteConsoleA(out, ask, sizeof ask - 1, &written, nullptr);
        // Lines typed ahead were meant for the program, not for this question.
        FlushConsoleInputBuffer(in);
        char line[256];
        DWORD got = 0;
        while (ReadConsoleA(in, line, sizeof line, &got, nullptr) && got > 0 && !std::memchr(line, '\n', got)) {
        }
    }
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
}

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
