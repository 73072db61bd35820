// Runs one program on one case, as a person at a terminal would: in a fresh empty
// folder of its own, on a pseudo-terminal that is its standard input and output,
// each line of the input typed only when the program waits for it, with stand-in
// browser openers that record their calls first on PATH, standard error kept
// apart, and the whole run ended at its limits. Or, in pipe mode, the whole input
// at once on a pipe.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace compara {

struct limits {
    // The processor time of the whole run, user and system, as judges count it, so
    // that no load on the machine changes a verdict. A run that only sleeps is
    // ended by the wall clock, at ten times this and at least 20 s.
    std::chrono::milliseconds time{2000};
    std::size_t output = 1 << 20;
    std::size_t memory = std::size_t{512} << 20;  // resident, over the whole run
    std::size_t file = std::size_t{16} << 20;     // the largest file it may write
    std::size_t disk = std::size_t{64} << 20;     // all it may write in its scratch area
    std::size_t processes = 256, threads = 4096;  // at once, over the whole run
};

struct setup {
    std::vector<std::string> command;  // the program and its arguments, started with no shell between
    std::string_view input;
    bool terminal = true;           // false: the whole input at once on a pipe
    bool errors_on_terminal = false;  // standard error on the terminal too, not apart
    bool folder_there = false;      // lorvex42 is made in the folder before the program starts
    std::vector<std::string> environment;  // NAME=value, set for the program
    // Where given, bubblewrap's path: the program runs inside it, with no network,
    // the system's files and `visible` read-only, and no way to write but in its
    // folder. `sized`: this bubblewrap sizes its memory file systems.
    std::string jail;
    bool sized = true;
    std::vector<std::string> system;  // its arguments that show the system's files
    std::vector<std::string> visible;
    std::vector<std::string> writable;  // folders of this tool's that it writes in too
    // The reference programs' files: the jail hides them, and a run whose process
    // is one of them is `reference`, whatever it is called.
    std::vector<std::string> references;
    // In a jail, this tool's own file: it waits for the program there and hands
    // back how it ended, which bubblewrap's status cannot tell (exit(130) and
    // SIGINT both give 130).
    std::string waiter;
    limits limit;
};

// Variables that make a runtime write a notice of its own on standard error (the
// JVM's "Picked up ..."): no run has them.
constexpr std::string_view runtime_notices[] = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS"};

// Which limit of time ended a run.
enum class time_limit { processor, wall_clock };

// The wall clock's bound on a run with this limit of processor time.
inline std::chrono::milliseconds wall_clock_bound(std::chrono::milliseconds processor) {
    return std::max(processor * 10, std::chrono::milliseconds(20000));
}

// How a run ended; the details of each ending stand beside it in `outcome`.
enum class ending {
    exited,           // by itself: `status`
    signalled,        // by a signal: `signal`
    timed_out,        // at a limit of time: `clock`, `time_allowed`
    too_much_output,  // at the limit of output
    memory,           // when its memory passed the limit
    disk,             // when what it wrote in its scratch area passed the limit
    processes,        // when it had more processes or threads than the limits
    stopped,          // when a signal asked this tool to stop: `stopped_by`
    not_started,      // never: `start_error`, and `no_folder` when its folder could not be made
};

struct outcome {
    ending end = ending::exited;
    int status = -1;      // the exit status, or -1 when it did not exit
    int signal = 0;       // the signal that ended it, if one did
    time_limit clock = time_limit::processor;
    std::chrono::milliseconds time_allowed{0};
    int stopped_by = 0;
    int start_error = 0;
    bool no_folder = false;
    std::string out;      // standard output, up to the limit
    std::string err;      // the end of standard error
    // Terminal mode: the size of `out` at each wait for a line, then at the wait
    // after every line was handed over, and at the first wait after the input's
    // end, if the program waited then too.
    std::vector<std::size_t> waits;
    // On a console, which shows a rendering and not the bytes: the screen up to
    // the cursor at each wait; `waits` then has where each came in the output,
    // as near as the screen tells it. `on_console`: the waits are a console's,
    // from a run there that ended as the one on pipes did.
    std::vector<std::string> screens;
    bool on_console = false;
    bool waits_unseen = false;  // at a terminal, but no console showed its waits
    bool waits_cut = false;     // none kept after a line of blanks alone (see typist)
    std::size_t lines = 0;            // how many lines the input has
    bool folder_made = false;         // lorvex42 stood in its folder at the end, a folder
    unsigned folder_mode = 0;         // then its permission bits
    std::vector<std::string> opened;  // each call of an opener: its name, then its arguments
    std::vector<std::string> seen;    // the command line of each process seen in the run
    bool reference = false;           // one of them was a reference program
    bool openers_seen = true;  // false where a program can open a page unseen (cmd's start)
};

outcome run(const setup& how);

// When these are a waiter's arguments (see setup::waiter): runs the program they
// name, hands its wait status back, and gives the status to end with.
bool waiter(int argc, char** argv, int& status);

// Standard error as a run keeps it: its end, however much a program writes there.
inline void keep_end(std::string& err) {
    if (err.size() > 32768) err.erase(0, err.size() - 16384);
}

// The outcome of a run that could not start: why, and whether it was its scratch
// folder that could not be made.
inline outcome not_started(int why, bool no_folder = false) {
    outcome o;
    o.end = ending::not_started;
    o.start_error = why;
    o.no_folder = no_folder;
    return o;
}

}  // namespace compara
