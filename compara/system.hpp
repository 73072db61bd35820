// What this tool needs of the system it runs on, beyond running a program: the
// signals that ask it to stop, programs found on PATH, temporary folders, its
// own arguments and folder. Each system has a file of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace compara {

// The signals that ask this tool to stop (Ctrl-C, SIGTERM, SIGHUP) are held back
// from now on, and looked for between a run's steps, so that every run ends
// with its processes and its folder gone first. Its programs get them as usual.
void hold_stop_signals();
// The one held back, if one came; 0 if none.
int stop_signal();
// In a child about to become a program: the signals held back reach it again.
void release_stop_signals();

// How a signal that only some systems have is said, as this one numbers them:
// its name and, in Portuguese, what it means; empty for one it does not have.
std::string_view system_signal(int signal);

// False where the system has no terminal whose bytes are the program's own: every
// run then has its whole input at once, on a pipe.
bool terminals();
// How the report says that a run is at one, as this system has it.
std::string_view terminal_mode();

// A new folder, this user's alone, under the system's temporary folder, named
// `prefix`, this process's number, '-' and some random letters; empty when none
// could be made, with errno.
std::string new_folder(std::string_view prefix);

// Whether a process with this number is there: one whose folders are left is not.
bool process_alive(long pid);

// True when `path` is a file that this system starts as a program.
bool runnable(const std::string& path);

// The file that `command` starts, as the system finds it: on PATH when it names
// no folder. Empty when there is none.
std::string program_file(const std::string& command);

// 0 when `command` names a program that can be started, found on PATH when it
// has no slash; else the error number of why not.
int startable(const std::string& command);

// The full path of the program `name` on PATH; empty when there is none.
std::string in_path(std::string_view name);

// `name` as a full path when it names a file in the current folder (for the
// command itself without a slash, a file there before a program on PATH);
// otherwise as it is.
std::string here(const std::string& name, bool command);

// This program's arguments, in UTF-8 (on Windows argv has them in the system's
// code page, where a name may not fit).
std::vector<std::string> arguments(int argc, char** argv);

// The folder of this program's own file, where the reference programs stand.
std::string own_folder(const char* argv0);

}  // namespace compara
