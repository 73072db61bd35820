// Whether a program ends by waiting for Enter, so that a console window that was
// made for it alone, as a double-click makes one on Windows, stays open until its
// result has been read. From a console that others share (cmd, PowerShell), or
// with a standard stream that is not the console (a pipe, a file), it ends as it
// always did.
#pragma once

namespace entry {

constexpr bool keeps_window_open(unsigned long processes_on_console, bool input_is_console, bool output_is_console) {
    return processes_on_console == 1 && input_is_console && output_is_console;
}

}  // namespace entry
