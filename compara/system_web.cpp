// What this tool needs of the web page's checker: no signals, no processes and no
// PATH. The page's worker runs the one learner it was given, and stops a check by
// ending the worker.
#include "system.hpp"

namespace compara {

void hold_stop_signals() {}
int stop_signal() { return 0; }
void release_stop_signals() {}
std::string_view system_signal(int) { return {}; }

// The worker's terminal hands each line when the program asks, as a pseudo-terminal does.
bool terminals() { return true; }

std::string_view terminal_mode() { return "num pseudo-terminal, cada linha quando o programa a pede"; }

std::string new_folder(std::string_view) { return {}; }
bool process_alive(long) { return false; }
bool runnable(const std::string&) { return true; }
std::string program_file(const std::string& command) { return command; }
int startable(const std::string&) { return 0; }
std::string in_path(std::string_view name) { return std::string(name); }
std::string here(const std::string& name, bool) { return name; }

std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }
std::string own_folder(const char*) { return {}; }

}  // namespace compara
