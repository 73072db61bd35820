// A process started on a pseudo console is given no standard files of its own:
// this tool starts itself there first, as the starter, which opens the console's
// input and screen and starts the program with them.
#pragma once

#include <string>
#include <string_view>

namespace compara {

// What the starter is started with, after its own file in quotes: then 1 where
// standard error goes to the console too, else 0, then the program's command line.
constexpr std::wstring_view starter_flag = L"--iniciar-no-console";

// This tool's own file.
std::wstring own_file();

// When this process is a starter: starts the program on its console, waits for
// it, and gives its exit status to end with.
bool start_here_on_console(int& status);

}  // namespace compara
