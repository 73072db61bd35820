// The operating system's calls that the programs need, behind one small interface.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace entry::platform {

// Fills the front of `into` from standard input; 0 at the end of the input or on a read error.
std::size_t read_in(std::span<char> into);

// Hands the last `unread` bytes that read_in gave back to standard input, where it
// can seek, so that the next reader of the same file goes on from there.
void give_back(std::size_t unread);

// Whether a read of standard input would return at once, without waiting for
// anyone to type: false where that cannot be known.
bool input_ready();

// Writes all of `bytes` to standard output; 0, or the error number of the failed write.
int write_out(std::string_view bytes);

// Closes standard output, where some file systems report a failed write at last;
// 0, or the error number.
int close_out();

// Writes to standard error, where nothing else can be done about a failure.
void write_err(std::string_view bytes);

// Opens a web address in the user's browser without a command interpreter; 0, or
// the error number when no browser opener could be started.
int open_address(std::string_view url);

// Makes a folder in the current directory; 0 also when it is there already.
int make_folder(std::string_view name);

// Whether the console window closes with the program, before anyone could read
// its result (asked while standard output is still open).
bool window_closes_with_program();

// Asks for Enter on the console and waits for it, or for the end of its input.
void hold_window();

// A short description of an error number.
std::string_view error_text(int error);

}  // namespace entry::platform
