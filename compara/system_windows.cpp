// What this tool needs of Windows beyond running a program.
#include "system.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>

#include <windows.h>
#include <shellapi.h>

#include "starter_windows.hpp"
#include "text_windows.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// The stop asked for by Ctrl-C, Ctrl-Break or the console window's closing, kept
// for the runner to see between its steps.
std::atomic<int>& stop_asked() {
    static std::atomic<int> asked{0};
    return asked;
}

BOOL WINAPI on_stop(DWORD event) {
    stop_asked() = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    // Closing the window ends this process as soon as the handler returns: the
    // runner ends its run and removes its folder first, then the process exits.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(10000);
    return TRUE;
}

// `file` as Windows starts it: as it is, or with .exe or .com when it has no extension.
fs::path startable_file(const fs::path& file) {
    std::error_code error;
    if (file.has_extension() && fs::is_regular_file(file, error)) return file;
    if (!file.has_extension())
        for (const char* suffix : {".exe", ".com"}) {
            fs::path with = file;
            with += suffix;
            if (fs::is_regular_file(with, error)) return with;
        }
    return {};
}

bool has_folder(std::string_view name) { return name.find_first_of("/\\:") != name.npos; }

}  // namespace

void hold_stop_signals() {
    SetConsoleCtrlHandler(on_stop, TRUE);
    // A program that crashes ends at once, with no dialog for a person to close.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

int stop_signal() { return stop_asked(); }

void release_stop_signals() {}

// A pseudo console, from Windows 10 (1809) on: the waits are judged there, the
// bytes on pipes.
bool terminals() { return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreatePseudoConsole") != nullptr; }

std::string_view terminal_mode() { return "os bytes num tubo, e as esperas num console"; }

std::string_view system_signal(int) { return {}; }

std::string in_path(std::string_view name) {
    const std::string path = to_utf8(variable(L"PATH"));
    std::string_view dirs = path;
    while (!dirs.empty()) {
        const std::size_t end = dirs.find(';');
        std::string dir(dirs.substr(0, end));
        dirs.remove_prefix(end == dirs.npos ? dirs.size() : end + 1);
        if (dir.size() > 1 && dir.front() == '"' && dir.back() == '"') dir = dir.substr(1, dir.size() - 2);
        if (dir.empty()) continue;
        const fs::path file = startable_file(fs::path(from_utf8(dir)) / from_utf8(std::string(name)));
        if (!file.empty()) return to_utf8(file.wstring());
    }
    return {};
}

std::string program_file(const std::string& command) {
    if (has_folder(command)) return to_utf8(startable_file(from_utf8(command)).wstring());
    return in_path(command);
}

int startable(const std::string& command) { return program_file(command).empty() ? ENOENT : 0; }

bool runnable(const std::string& path) {
    const std::wstring ext = fs::path(from_utf8(path)).extension().wstring();
    return CompareStringOrdinal(ext.c_str(), -1, L".exe", -1, TRUE) == CSTR_EQUAL;
}

std::string here(const std::string& name, bool command) {
    // As cmd does, a command is looked for in the current folder before PATH.
    std::error_code error;
    const fs::path given = from_utf8(name);
    if (name.empty() || given.is_absolute()) return name;
    if (command) {
        const fs::path file = startable_file(given);
        return file.empty() ? name : to_utf8(fs::absolute(file, error).wstring());
    }
    return fs::exists(given, error) ? to_utf8(fs::absolute(given, error).wstring()) : name;
}

std::vector<std::string> arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int k = 0; k < count; ++k) args.push_back(to_utf8(wide[k]));
    LocalFree(wide);
    return args;
}

std::string own_folder(const char*) { return to_utf8(fs::path(own_file()).parent_path().wstring()); }

std::string new_folder(std::string_view prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return errno = ENOENT, std::string();
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path path = base / (std::string(prefix) + std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(random() % 1000000000));
        if (fs::create_directory(path, error)) return to_utf8(path.wstring());
        if (error) break;
    }
    errno = EEXIST;
    return {};
}

bool process_alive(long pid) {
    HANDLE process = pid > 0 ? OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)) : nullptr;
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

}  // namespace compara
