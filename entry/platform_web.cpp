// The operating system's calls in a web page. The page's terminal is the console:
// it hands over typed lines, shows what is written, opens the sites in new tabs and
// keeps the page's folders. Its JavaScript half is `Module.console`, given by the
// page to each instance of the module.
#include "entry/platform.hpp"

#include <emscripten.h>

#include <cerrno>
#include <cstring>

namespace {

// A read waits for the terminal without blocking the page: the program's stack is
// unwound while the page goes on, and rewound when a line or the end comes.
EM_ASYNC_JS(int, console_read, (char* into, int size), {
    const bytes = await Module.console.read(size);
    HEAPU8.set(bytes, into);
    return bytes.length;
});

EM_JS(int, console_ready, (), { return Module.console.ready(); });

EM_JS(void, console_write, (int stream, const char* bytes, int size), {
    Module.console.write(stream, HEAPU8.slice(bytes, bytes + size));
});

EM_JS(int, console_open, (const char* url, int size), { return Module.console.open(UTF8ToString(url, size)); });

EM_JS(void, console_mkdir, (const char* name, int size), { Module.console.mkdir(UTF8ToString(name, size)); });

int size_of(std::size_t n) { return static_cast<int>(n < 0x40000000 ? n : 0x40000000); }

}  // namespace

namespace entry::platform {

std::size_t read_in(std::span<char> into) {
    return static_cast<std::size_t>(console_read(into.data(), size_of(into.size())));
}

// What the terminal handed over stays in the page; there is no file to seek.
void give_back(std::size_t) {}

bool input_ready() { return console_ready() != 0; }

int write_out(std::string_view bytes) {
    console_write(1, bytes.data(), size_of(bytes.size()));
    return 0;
}

int close_out() { return 0; }

void write_err(std::string_view bytes) { console_write(2, bytes.data(), size_of(bytes.size())); }

// The browser's own way, in a new tab with no reference back to the page: refused
// when the browser blocks it.
int open_address(std::string_view url) { return console_open(url.data(), size_of(url.size())) ? 0 : EACCES; }

// The page's folders: one that is there already is as good as a new one.
int make_folder(std::string_view name) {
    console_mkdir(name.data(), size_of(name.size()));
    return 0;
}

// The page's console stays, with the status below it.
bool window_closes_with_program() { return false; }

void hold_window() {}

std::string_view error_text(int error) { return std::strerror(error); }

}  // namespace entry::platform
