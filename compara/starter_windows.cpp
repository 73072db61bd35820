// The starter on a pseudo console: the console's input and screen, opened, as
// the program's standard files.
#include "starter_windows.hpp"

#include <cstddef>

#include <windows.h>

#include "handle_windows.hpp"

namespace compara {

// Starts a program on the console this process is attached to, and passes its exit code on. The
// raw command line is read, not argv, so that the program's part reaches it with its quoting as it
// was. A false answer means that this process is no starter and leaves the status alone; true
// means that the status is ready to end with, even when the program could not be started.
std::wstring own_file() {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        // A size equal to the buffer's means that the path was cut: the buffer grows from 260 to
        // 520 and so on until it fits.
        if (size < self.size()) return self.substr(0, size);
        self.resize(self.size() * 2);
    }
}

bool start_here_on_console(int& status) {
    std::wstring_view line = GetCommandLineW();
    // This tool's own file, in quotes or up to a blank.
    const std::size_t own_end = line.starts_with(L'"') ? line.find(L'"', 1) + 1 : line.find(L' ');
    // A quote that is never closed gives npos + 1, which wraps to 0; npos itself is a line with no
    // arguments.
    if (own_end == 0 || own_end == line.npos) return false;
    line.remove_prefix(own_end);
    const std::wstring flag = L" " + std::wstring(starter_flag) + L" ";
    if (!line.starts_with(flag) || line.size() < flag.size() + 2) return false;
    const bool errors_shown = line[flag.size()] == L'1';
    std::wstring command(line.substr(flag.size() + 1));
    command.erase(0, command.find_first_not_of(L' '));
    // The child can use these handles only if they are inheritable, and CreateProcessW is told to
    // pass them on.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto open = [&](const wchar_t* name) {
        return handle(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr));
    };
    const handle in = open(L"CONIN$"), out = open(L"CONOUT$"), none = open(L"NUL");
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.get();
    start.hStdOutput = out.get();
    start.hStdError = errors_shown ? out.get() : none.get();
    PROCESS_INFORMATION child{};
    // 127 stays as the status when the console's files do not open, the command is empty or the
    // program does not start.
    status = 127;
    if (!in || !out || command.empty() ||
        !CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return true;
    const handle process(child.hProcess), thread(child.hThread);
    DWORD code = 127;
    WaitForSingleObject(process.get(), INFINITE);
    GetExitCodeProcess(process.get(), &code);
    status = static_cast<int>(code);
    return true;
}

}  // namespace compara
