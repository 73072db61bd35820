// Console value entry: the numbered prompt, the reads and the messages of the programs,
// on the process's standard input and output.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "entry/exact_float.hpp"
#include "entry/message.hpp"

namespace entry {

// The two arguments that every program answers on standard output, reading nothing,
// and the program's name for its lines on standard error:
// --help with a usage made of `about`, what the program does, and --version with
// one line naming the program, the package and its version. The first argument that
// is either decides, and every other argument is ignored, as the programs always
// did. True when one was answered: the program then has only to finish.
bool answered(std::span<char* const> arguments, std::string_view program, std::string_view about);

// For k = 1 to v.size(): the numbered prompt, then an integer read into v[k - 1].
void read_values(std::span<int> v);

// One "%d" or "%f" read from standard input; false, and `x` untouched, when it fails.
// Standard output is flushed whenever the read has to wait for more input. The
// first read of a run that stops at a byte that begins no number, or at a sign or
// a point with no digit behind it, says so in one line on standard error, after
// what standard output holds; standard output itself is never changed by it.
bool read_int(int& x);
bool read_real(float& x);

// Whether no later read can take a byte: the last read left the input at its end or
// in front of a byte that is neither white space nor the start of a number of the
// last read's kind. It never waits for input: when the last read stopped at white
// space, what follows is not known yet and the answer is false.
bool stalled();

// One line on standard error saying that the input can no longer give what the
// program needs, `before` naming it: the input has ended, or stops at a byte.
void stopped(std::string_view before);

namespace detail {
char* room(std::size_t n);  // n bytes at the end of the output buffer, or null when it is smaller
void commit(char* end);     // keeps what was written in that room, up to `end`
void put(std::string_view bytes);
}  // namespace detail

// Buffered write of a message to standard output: straight into the buffer when it
// has room for the whole message, as it always has for this system's own.
template <class... A>
void print(message<std::type_identity_t<A>...> m, const A&... a) {
    if (char* at = detail::room(m.most(a...))) {
        m.each_piece([&](std::string_view bytes) { at = std::copy(bytes.begin(), bytes.end(), at); }, a...);
        detail::commit(at);
    } else {
        m.each_piece(detail::put, a...);
    }
}

// Actions outside the console, after standard output is flushed so that the screen
// keeps its order; 0, or the error number of a failure.
int open_site(std::string_view host);  // in the user's web browser, over https
int make_folder(std::string_view name);  // in the current directory, or there already

// One line on standard error: "program: what: the error's description".
void complain(std::string_view program, std::string_view what, int error);

// Flushes and closes standard output and gives the exit status: `status`, or 1
// with a line on standard error when the output could not be written.
int finish(std::string_view program, int status = 0);

// The standard streams as a new process finds them, for a host that runs the
// programs one after another in one process, as the web page's checker does.
void fresh_streams();

}  // namespace entry
