#include "entry/entry.hpp"

#include <cerrno>

#include <algorithm>

#include "entry/buffers.hpp"
#include "entry/platform.hpp"
#include "entry/scanner.hpp"

namespace entry {
namespace {

class stdout_sink final : public sink {
public:
    int write(std::string_view bytes) override { return platform::write_out(bytes); }
};

// Before a read that would wait, standard input hands over what has been printed,
// so every prompt is on the screen before its answer is awaited. Input that is
// there already, from a file or a pipe, is read without that: output then goes
// out in whole buffers.
class stdin_source final : public source {
public:
    constexpr explicit stdin_source(output& out) : out_(out) {}
    std::size_t read(std::span<char> into) override {
        if (!platform::input_ready()) out_.flush();
        return platform::read_in(into);
    }

private:
    output& out_;
};

// The process's standard streams, constant-initialised: nothing runs before main.
// Their buffers stand apart, so that they take no room in the program file. Output
// is the larger by far, so it gets more room: fewer writes when it goes to a pipe.
constinit char out_buffer[4 * buffer_size];
constinit char in_buffer[buffer_size];

struct streams {
    stdout_sink to_stdout;
    output out{to_stdout, out_buffer};
    stdin_source from_stdin{out};
    input in{from_stdin, in_buffer};
    char last = 'd';  // the kind of the last read
};

constinit streams process;

}  // namespace

bool answered(std::span<char* const> arguments, std::string_view program, std::string_view about) {
    for (const char* argument : arguments.subspan(arguments.empty() ? 0 : 1)) {
        const std::string_view option = argument ? argument : "";
        if (option == "--help") {
            print("Uso: %s [--help | --version]\n%s\n\n", program, about);
            print("  --help     mostra esta ajuda e termina\n"
                  "  --version  mostra a versao e termina\n"
                  "Os outros argumentos sao ignorados. Mais em: man %s\n", program);
            return true;
        }
        if (option == "--version") {
            print("%s (valores) %s\n", program, std::string_view(VALORES_VERSION));
            return true;
        }
    }
    return false;
}

void read_values(std::span<int> v) {
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        print("\nInsira o %d do valor a guardar: ", i + 1);
        read_int(v[static_cast<std::size_t>(i)]);
    }
}

bool read_int(int& x) {
    process.last = 'd';
    return scan_int(process.in, x) == scan::stored;
}

bool read_real(float& x) {
    process.last = 'f';
    return scan_real(process.in, x) == scan::stored;
}

bool stalled() { return stalled(process.in, process.last); }

char* detail::room(std::size_t n) { return n <= process.out.capacity() ? process.out.room(n) : nullptr; }

void detail::commit(char* end) { process.out.commit(end); }

void detail::put(std::string_view bytes) { process.out.put(bytes); }

int open_site(std::string_view host) {
    process.out.flush();
    constexpr std::string_view scheme = "https://";
    char url[256];
    if (host.size() > sizeof url - scheme.size()) return ENAMETOOLONG;
    char* end = std::copy(scheme.begin(), scheme.end(), url);
    end = std::copy(host.begin(), host.end(), end);
    return platform::open_address({url, static_cast<std::size_t>(end - url)});
}

int make_folder(std::string_view name) {
    process.out.flush();
    return platform::make_folder(name);
}

void complain(std::string_view program, std::string_view what, int error) {
    char line[512];
    std::size_t n = 0;
    for (std::string_view part : {program, std::string_view(": "), what, std::string_view(": "),
                                  platform::error_text(error)})
        for (char c : part)
            if (n < sizeof line - 1) line[n++] = c;
    line[n++] = '\n';
    platform::write_err({line, n});
}

int finish(std::string_view program, int status) {
    // What no read took stays in the input for whoever reads it next, the byte
    // that ended the last number among it.
    platform::give_back(process.in.buffered().size());
    const bool hold = platform::window_closes_with_program();
    process.out.flush();
    const int error = process.out.error() ? process.out.error() : platform::close_out();
    if (error != 0) {
        complain(program, "erro ao escrever a saida", error);
        status = 1;
    }
    // After the program's last byte, a double-clicked program's window waits to be read.
    if (hold) platform::hold_window();
    return status;
}

}  // namespace entry
