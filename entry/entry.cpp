#include "entry/entry.hpp"

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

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
    std::string_view name = "valores";  // the program's, for its lines on standard error
    bool told = false;                  // why a read stopped has been said
    std::size_t real_ended = SIZE_MAX;  // where the last real read that took a number ended
};

constinit streams process;

// One line on standard error, made of `parts`, cut to the line's room.
void error_line(std::initializer_list<std::string_view> parts) {
    char line[512];
    std::size_t n = 0;
    for (std::string_view part : parts)
        for (char c : part)
            if (n < sizeof line - 1) line[n++] = c;
    line[n++] = '\n';
    platform::write_err({line, n});
}

// The same after standard output, so that it stands after the prompt it answers.
void tell(std::initializer_list<std::string_view> parts) {
    process.out.flush();
    error_line(parts);
}

// A byte as the line shows it: itself where it is printable, else \xNN.
struct shown_byte {
    char text[8];
    explicit shown_byte(int byte) {
        constexpr char hex[] = "0123456789abcdef";
        if (byte > 0x20 && byte < 0x7f) {
            text[0] = static_cast<char>(byte), text[1] = '\0';
        } else {
            const auto b = static_cast<unsigned>(byte);
            text[0] = '\\', text[1] = 'x', text[2] = hex[b >> 4], text[3] = hex[b & 15], text[4] = '\0';
        }
    }
};

// "(linha L, coluna C)" for the byte `back` places before the front.
struct shown_place {
    char text[64];
    explicit shown_place(std::size_t back) {
        const input::place p = process.in.where();
        char* at = text;
        const auto number = [&](std::size_t v) {
            char digits[24];
            int k = 0;
            do digits[k++] = static_cast<char>('0' + v % 10); while ((v /= 10) != 0);
            while (k > 0) *at++ = digits[--k];
        };
        for (char c : std::string_view("(linha ")) *at++ = c;
        number(p.line);
        for (char c : std::string_view(", coluna ")) *at++ = c;
        number(p.column > back ? p.column - back : 1);
        *at++ = ')';
        *at = '\0';
    }
};

// At the first read of a run that stops in front of a byte that begins no
// number, or takes a sign or a point with no digit behind it: why, once.
void say_why(scan result) {
    if (process.told || result == scan::stored || process.in.ended()) return;
    process.told = true;
    const std::string_view name = process.name;
    if (result == scan::failed) {
        // What the read took: a sign, a point, or a sign and a point.
        const bool both = process.in.behind(1) == '.' && (process.in.behind(2) == '+' || process.in.behind(2) == '-');
        const int first = process.in.behind(both ? 2 : 1);
        const std::string_view taken = both ? "um sinal e um ponto sem algarismos nao sao um numero"
                                       : first == '.' ? "um ponto sem algarismos nao e um numero"
                                                      : "um sinal sem algarismos nao e um numero";
        // Taken from a buffer that a refill has since replaced: the byte is gone.
        if (first < 0) {
            tell({name, ": a leitura parou ", shown_place(0).text, ": um sinal ou um ponto sem algarismos nao e um numero"});
            return;
        }
        tell({name, ": a leitura parou em '", shown_byte(first).text, "' ", shown_place(both ? 2 : 1).text, ": ",
              taken});
        return;
    }
    const int byte = process.in.peek();
    if (byte == ',') {
        // Right behind a real read's digits, a comma is a decimal comma.
        const bool decimal = process.real_ended == process.in.offset();
        tell({name, ": a leitura parou na virgula ", shown_place(0).text, ": ",
              decimal ? "escreva os numeros com ponto, por exemplo 4.5"
                      : "separe os numeros com espacos ou Enter, nao com virgulas"});
        return;
    }
    // A point begins a real, so only an integer read stops at one, and a real
    // read after it may still take it.
    tell({name, ": a leitura parou em '", shown_byte(byte).text, "' ", shown_place(0).text,
          byte == '.' ? ": um numero inteiro escreve-se sem ponto" : ": os valores seguintes nao sao lidos"});
}

}  // namespace

bool answered(std::span<char* const> arguments, std::string_view program, std::string_view about) {
    process.name = program;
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

// Their members refer to each other inside the one object, which is made again in place.
void fresh_streams() {
    std::destroy_at(&process);
    std::construct_at(&process);
}

void read_values(std::span<int> v) {
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        print("\nInsira o %d do valor a guardar: ", i + 1);
        read_int(v[static_cast<std::size_t>(i)]);
    }
}

bool read_int(int& x) {
    process.last = 'd';
    const scan result = scan_int(process.in, x);
    say_why(result);
    return result == scan::stored;
}

bool read_real(float& x) {
    process.last = 'f';
    const scan result = scan_real(process.in, x);
    if (result == scan::stored) process.real_ended = process.in.offset();
    say_why(result);
    return result == scan::stored;
}

bool stalled() { return stalled(process.in, process.last); }

void stopped(std::string_view before) {
    if (process.in.ended()) {
        tell({process.name, ": a entrada acabou antes de ", before});
    } else {
        tell({process.name, ": a leitura parou em '", shown_byte(process.in.peek()).text, "' ", shown_place(0).text,
              " antes de ", before});
    }
}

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
    error_line({program, ": ", what, ": ", platform::error_text(error)});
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
