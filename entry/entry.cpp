#include "entry/entry.hpp"

#include <charconv>
#include <string>

#include "entry/platform.hpp"
#include "entry/stream.hpp"

namespace entry {
namespace {

class stdout_sink final : public sink {
public:
    int write(std::string_view bytes) override { return platform::write_out(bytes); }
};

// Before it waits for the operating system, standard input hands over what has been
// printed, so every prompt is on the screen before its answer is awaited.
class stdin_source final : public source {
public:
    constexpr explicit stdin_source(output& out) : out_(out) {}
    std::size_t read(std::span<char> into) override {
        out_.flush();
        return platform::read_in(into);
    }

private:
    output& out_;
};

// The process's standard streams, constant-initialised: nothing runs before main.
struct streams {
    stdout_sink to_stdout;
    output out{to_stdout};
    stdin_source from_stdin{out};
    input in{from_stdin};
    char last = 'd';  // the kind of the last read
};

constinit streams process;

}  // namespace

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

void print_args(std::string_view text, std::span<const arg> args) {
    output& out = process.out;
    for (const arg& a : args) {
        const std::size_t at = text.find('%');
        out.put(text.substr(0, at));
        char digits[400];  // the widest double in fixed notation
        switch (a.kind()) {
        case 'd':
            out.put({digits, std::to_chars(digits, std::end(digits), a.as_int()).ptr});
            text.remove_prefix(at + 2);
            break;
        case 'f':
            out.put({digits, std::to_chars(digits, std::end(digits), a.as_real(),
                                           std::chars_format::fixed, 1).ptr});
            text.remove_prefix(at + 4);
            break;
        default:
            out.put(a.as_text());
            text.remove_prefix(at + 2);
        }
    }
    out.put(text);
}

int open_site(std::string_view host) {
    process.out.flush();
    return platform::open_address("https://" + std::string(host));
}

int make_folder(std::string_view name) {
    process.out.flush();
    return platform::make_folder(name);
}

void complain(std::string_view program, std::string_view what, int error) {
    std::string line(program);
    line.append(": ").append(what).append(": ").append(platform::error_text(error)).append("\n");
    platform::write_err(line);
}

int finish(std::string_view program, int status) {
    process.out.flush();
    if (const int error = process.out.error()) {
        complain(program, "erro ao escrever a saida", error);
        return 1;
    }
    return status;
}

}  // namespace entry
