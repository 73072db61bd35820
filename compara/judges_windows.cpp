// A class's judges on Windows: each a process group of its own, so that Ctrl-C
// reaches this tool alone, which then stops each judge with Ctrl-Break; the
// results on a pipe, read only as far as it holds bytes, so no read waits.
#include "judges.hpp"

#include <cerrno>
#include <filesystem>

#include "text_windows.hpp"

namespace compara {

struct judge_process::process {
    HANDLE process = nullptr;
    DWORD id = 0;
    HANDLE out = nullptr;

    void close() {
        for (HANDLE* h : {&process, &out})
            if (*h) CloseHandle(*h), *h = nullptr;
    }
};

judge_process::judge_process(const std::vector<std::string>& args, const std::string& folder)
    : process_(std::make_unique<process>()) {
    std::wstring line;
    for (const std::string& arg : args) quote(line, from_utf8(arg));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE theirs = nullptr;
    if (!CreatePipe(&process_->out, &theirs, &inherit, 1 << 16)) return;
    SetHandleInformation(process_->out, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = theirs;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring self = std::filesystem::path(from_utf8(args.at(0))).wstring();
    if (!std::filesystem::path(self).has_extension()) self += L".exe";
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                                        nullptr, from_utf8(folder).c_str(), &start, &child);
    CloseHandle(theirs);
    if (!started) {
        errno = GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
        process_->close();
        return;
    }
    CloseHandle(child.hThread);
    process_->process = child.hProcess;
    process_->id = child.dwProcessId;
}

judge_process::~judge_process() { stop(); }

bool judge_process::started() const { return process_->process != nullptr; }

bool judge_process::done() {
    if (!process_->process) return true;
    for (;;) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(process_->out, nullptr, 0, nullptr, &waiting, nullptr)) break;  // its end: the judge is done
        if (waiting == 0) return false;
        std::string bytes(waiting, '\0');
        DWORD got = 0;
        if (!ReadFile(process_->out, bytes.data(), waiting, &got, nullptr)) break;
        said_.append(bytes, 0, got);
    }
    WaitForSingleObject(process_->process, INFINITE);
    DWORD status = 0;
    status_ = GetExitCodeProcess(process_->process, &status) && status < 256 ? static_cast<int>(status) : -1;
    process_->close();
    return true;
}

void judge_process::stop() {
    if (!process_->process) return;
    // A judge that does not stop in a while is ended; its job ends its learner.
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process_->id);
    if (WaitForSingleObject(process_->process, 10000) != WAIT_OBJECT_0) TerminateProcess(process_->process, 130);
    WaitForSingleObject(process_->process, INFINITE);
    process_->close();
}

bool progress_shown() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace compara
