// Runs a built program with bytes on its standard input, for the end-to-end tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "texts.hpp"

struct run_options {
    std::vector<std::string> arguments;  // after the program's name
    std::string argv0;          // the program's name as it sees it; empty: its path (POSIX only)
    std::string dir;            // working directory; empty: a fresh temporary one
    std::string path;           // the program's PATH; empty: ours
    std::string stdout_path;    // where standard output goes; empty: captured
    std::string preload;        // a library loaded before all others (Linux only)
    long file_size_limit = -1;  // the largest file it may write, SIGXFSZ ignored (Linux only)
    std::vector<std::string> environment;  // NAME=value set for the program (POSIX only)
    // POSIX only: descriptors of the caller's to use instead, which the caller should
    // have opened close-on-exec; standard error into standard output's file; the
    // signals ignored at the start; and what to do while the program runs.
    int stdin_fd = -1;
    int stdout_fd = -1;
    int stderr_fd = -1;
    bool stderr_to_stdout = false;
    std::vector<int> ignored_signals;
    std::function<void(int pid)> while_running;
};

struct run_result {
    std::string out;  // standard output, line ends as the platform writes them
    std::string err;  // standard error
    int status = -1;  // exit status, or -1 when the program did not exit normally
    int signal = 0;   // the signal that ended it, if one did (POSIX only)
};

// The full path of one of the built programs.
std::string program(std::string_view name);

// Empty, or the emulator that runs the programs of this cross build.
std::string_view emulator();

// fork(), for a child that only sets up its files and becomes a program (POSIX only).
int fork_child();

// In a process that fork_child has made: becomes the program, started through the
// emulator where there is one, with `preload` loaded before its other libraries
// (POSIX only), and `argv0`, if given, as its own name. Returns only when it
// could not, with status 127.
[[noreturn]] void exec_program(std::string_view name, const std::string& preload = {},
                               const std::vector<std::string>& arguments = {}, const std::string& argv0 = {});

// Each run is a process of its own session, so that a signal sent to the program's
// process group reaches no test.
run_result run(std::string_view name, std::string_view input, const run_options& options = {});

// Program output as this platform writes it: on Windows each line end is "\r\n".
std::string native_lines(std::string_view text);

// A new empty folder under the system's temporary folder.
std::string temporary_folder();
