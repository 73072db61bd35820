// Runs one program on one input, as the comparison needs it: in a fresh empty
// folder of its own, with stand-in browser openers first on PATH, the whole input
// on standard input, standard output kept up to a limit, standard error dropped,
// and the whole process group ended at the time limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace compara {

struct limits {
    std::chrono::milliseconds time{2000};
    std::size_t output = 1 << 20;
};

struct outcome {
    bool started = true;      // false: the command could not be started at all
    int start_error = 0;      // then the error number
    std::string out;          // standard output, up to the limit
    int status = -1;          // the exit status, or -1 when it did not exit
    bool timed_out = false;   // ended at the time limit
    bool too_much = false;    // ended at the output limit
    bool folder_made = false; // lorvex42 stood in its folder at the end
};

// `command` is the program and its arguments, started with no shell in between.
// `folder_there`: lorvex42 is made in the folder before the program starts.
outcome run(const std::vector<std::string>& command, std::string_view input, const limits& limit,
            bool folder_there = false);

// `name` as a full path when it names a file in the current folder (for the
// command itself, only a name with a slash, as one without is looked for on PATH);
// otherwise as it is.
std::string here(const std::string& name, bool command);

// The folder of this program's own file, where the reference programs stand.
std::string own_folder(const char* argv0);

}  // namespace compara
