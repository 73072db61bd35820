// Running a program on Windows: a fresh folder, pipes that this tool reads and
// writes overlapped, so no read can hang it, and a job object that holds the
// program and everything it starts, within the limits, and ends them all at once.
// Windows gives a program no terminal whose bytes are its own: a pseudo console
// sends a rendering of its screen. So a run at a terminal is two: one with its
// whole input at once on pipes, whose bytes are judged, and one at a pseudo
// console, typed a line at a time, whose waits are judged by what it showed.
#include "run.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <utility>

#include <windows.h>
#include <psapi.h>

#include "handle_windows.hpp"
#include "paths.hpp"
#include "processes.hpp"
#include "scratch.hpp"
#include "starter_windows.hpp"
#include "system.hpp"
#include "text_windows.hpp"
#include "typist.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// The openers a launcher may start and the commands a learner's program may start
// to clear the screen or wait, each recording its call in the folder's log and
// doing nothing else. cmd's own start, cls and pause are built in, and unseen.
constexpr std::string_view log_name = ".chamadas";

void write_stand_ins(const fs::path& dir, std::error_code& error) {
    if (!fs::create_directories(dir, error)) return;
    const std::string sensible = std::string("sensible") + "-browser";
    const std::string script =
        "@echo off\r\n>>\"%~dp0" + std::string(log_name) + "\" echo %~n0 %*\r\nexit /b 0\r\n";
    for (const std::string name : {"xdg-open", "open", "start", sensible.c_str(), "x-www-browser", "www-browser",
                                   "firefox", "chrome", "msedge", "iexplore", "explorer", "navegador", "clear"}) {
        if (!(std::ofstream(dir / (name + ".cmd"), std::ios::binary) << script))
            error = std::make_error_code(std::errc::io_error);
        if (error) return;
    }
}

// A pipe whose end of this tool's does overlapped I/O, and whose other end a
// program inherits as one of its standard files.
bool make_pipe(handle& ours, handle& theirs, bool we_read) {
    static std::atomic<unsigned> made{0};
    const std::wstring name = L"\\\\.\\pipe\\valores-compara-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(made++) + L"-" + std::to_wstring(std::random_device{}());
    ours = handle(CreateNamedPipeW(name.c_str(),
                                   (we_read ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) | FILE_FLAG_OVERLAPPED |
                                       FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536, 65536, 0, nullptr));
    if (!ours) return false;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    theirs = handle(CreateFileW(name.c_str(), we_read ? GENERIC_WRITE : GENERIC_READ, 0, &inherit, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(theirs);
}

// The pseudo console's calls, looked up: Windows before 10 (1809) has none.
using pseudo_console = void*;
using create_console = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, pseudo_console*);
using close_console = void(WINAPI*)(pseudo_console);
constexpr DWORD_PTR console_attribute = 0x00020016;  // PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE

template <typename Call>
Call console_call(const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// The console's size: wide enough that no line of a case wraps, which would
// part the echo of a line typed.
constexpr SHORT console_width = 1000, console_height = 25;

// One overlapped transfer on a pipe at a time, with the event the runner waits on.
struct transfer {
    handle pipe;
    handle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED ov{};
    char bytes[65536];
    bool pending = false;

    // Starts a read, or a write of `data`; false when the pipe is done.
    bool start(std::string_view data = {}) {
        ov = OVERLAPPED{};
        ov.hEvent = event.get();
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(data.empty() ? sizeof bytes : data.size(), 1 << 20));
        const BOOL done = data.empty() ? ReadFile(pipe.get(), bytes, size, nullptr, &ov)
                                       : WriteFile(pipe.get(), data.data(), size, nullptr, &ov);
        pending = done || GetLastError() == ERROR_IO_PENDING;
        return pending;
    }
    // The bytes of a finished transfer; -1 when the pipe is done.
    long long finish(bool wait) {
        DWORD moved = 0;
        const BOOL ok = GetOverlappedResult(pipe.get(), &ov, &moved, wait);
        if (!ok && GetLastError() == ERROR_IO_INCOMPLETE) return 0;
        pending = false;
        return ok ? static_cast<long long>(moved) : -1;
    }
    void cancel() {
        if (!pending) return;
        CancelIoEx(pipe.get(), &ov);
        finish(true);
    }
    ~transfer() { cancel(); }
};

// Ended by an exception of the processor's: as the signal a POSIX system sends.
int signal_of(DWORD status) {
    switch (status) {
    case 0xC0000005:  // an access violation
    case 0xC00000FD:  // the stack overflowed
        return SIGSEGV;
    case 0xC0000094:  // a whole division by zero
    case 0xC0000095:
    case 0xC000008E:
        return SIGFPE;
    case 0xC000001D:
        return SIGILL;
    case 0xC0000409:  // the C runtime's fast failure, as abort() gives
        return SIGABRT;
    default:
        return 0;
    }
}

// The processor time, user and system, of the job's processes; of the program's
// alone where no job holds it.
std::chrono::milliseconds processor_time(HANDLE job, HANDLE process, bool held) {
    long long hundreds = 0;  // of nanoseconds
    if (JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        held && QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr)) {
        hundreds = info.TotalUserTime.QuadPart + info.TotalKernelTime.QuadPart;
    } else if (FILETIME made, ended, kernel, user; GetProcessTimes(process, &made, &ended, &kernel, &user)) {
        const auto value = [](FILETIME t) { return static_cast<long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime; };
        hundreds = value(kernel) + value(user);
    }
    return std::chrono::milliseconds(hundreds / 10000);
}

// The job's processes now, each once.
std::vector<DWORD> processes_of(HANDLE job) {
    std::vector<char> room(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + 256 * sizeof(ULONG_PTR));
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(room.data());
    if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, list, static_cast<DWORD>(room.size()), nullptr))
        return {};
    std::vector<DWORD> ids;
    for (DWORD k = 0; k < list->NumberOfProcessIdsInList; ++k) ids.push_back(static_cast<DWORD>(list->ProcessIdList[k]));
    return ids;
}

// One run, and everything it made: its scratch area, its pipes, its job and its
// process. Its steps, in order, are the functions below.
class windows_run {
public:
    explicit windows_run(const setup& how) : how_(how), work_(how.folder_there, write_stand_ins) {}
    outcome go();
    // The same at a pseudo console: its waits alone.
    outcome go_on_console();

private:
    unsigned long processes_started() const;
    std::wstring environment_block() const;
    std::wstring command_line(const fs::path& program) const;
    int open_job();
    int open_channels();
    int open_console();
    int start(const fs::path& program);
    int start_on_console(const fs::path& program);
    void converse();
    void type_at_console();
    void drain_console();
    bool passed_a_limit(std::chrono::steady_clock::time_point begun, std::chrono::steady_clock::time_point deadline);
    void look();
    void keep(transfer& t, bool& open, std::string& into);
    void end_every_process();
    void drain();
    void decode();
    void look_in_folder();

    const setup& how_;
    scratch work_;
    outcome result_;
    // Closed after the pipes it writes and reads, which may then be read to their end.
    struct console_closer {
        pseudo_console console = nullptr;
        ~console_closer() { close(); }
        void close() {
            if (console) console_call<close_console>("ClosePseudoConsole")(std::exchange(console, nullptr));
        }
    } console_;
    transfer in_, out_, err_;
    handle in_theirs_, out_theirs_, err_theirs_, job_, port_, process_, thread_;
    bool held_ = false;  // the job holds the program
    bool exited_ = false, out_open_ = false, err_open_ = false;
    std::size_t sent_ = 0;
    std::vector<DWORD> known_;
    std::optional<typist> typing_;  // at a console
    std::string typed_;             // the line being typed there
};

outcome windows_run::go() {
    result_.openers_seen = false;
    if (work_.error()) return not_started(work_.error(), true);
    const fs::path program = from_utf8(program_file(how_.command.at(0)));
    if (program.empty()) return not_started(ENOENT);
    if (const int why = open_channels()) return not_started(why);
    if (const int why = start(program)) return not_started(why);
    converse();
    end_every_process();
    drain();
    decode();
    look_in_folder();
    return result_;
}

outcome windows_run::go_on_console() {
    if (work_.error()) return not_started(work_.error(), true);
    const fs::path program = from_utf8(program_file(how_.command.at(0)));
    if (program.empty()) return not_started(ENOENT);
    if (const int why = open_console()) return not_started(why);
    if (const int why = start_on_console(program)) return not_started(why);
    type_at_console();
    end_every_process();
    drain_console();
    // A starter that could not open the console, or start the program there,
    // ended at once with nothing of the program's: that console is not the
    // program's, and run() tries another.
    if (held_ && processes_started() < 2) return not_started(ENOEXEC);
    return result_;
}

// How many processes the job has held, ended ones too: the starter, then the
// program and what it started.
unsigned long windows_run::processes_started() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION counts{};
    if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &counts, sizeof counts, nullptr))
        return 0;
    return counts.TotalProcesses;
}

// This process's environment, with the stand-ins first on PATH and BROWSER
// naming one; the setup's own variables replace any of the same name.
std::wstring windows_run::environment_block() const {
    std::vector<std::wstring> names{L"PATH", L"BROWSER"};
    for (std::string_view notice : runtime_notices) names.push_back(from_utf8(notice));
    std::vector<std::wstring> set{L"PATH=" + work_.stand_ins().wstring() + L";" + variable(L"PATH"),
                                  L"BROWSER=" + (work_.stand_ins() / "navegador.cmd").wstring()};
    for (const std::string& given : how_.environment) {
        set.push_back(from_utf8(given));
        names.push_back(set.back().substr(0, set.back().find(L'=')));
    }
    std::wstring environment;
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = own; *entry; entry += wcslen(entry) + 1) {
            const std::wstring_view text(entry);
            const std::wstring_view name = text.substr(0, text.find(L'=', 1));
            const bool replaced = std::any_of(names.begin(), names.end(), [&](const std::wstring& n) {
                return CompareStringOrdinal(n.data(), static_cast<int>(n.size()), name.data(),
                                            static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
            });
            if (!replaced) environment.append(text) += L'\0';
        }
        FreeEnvironmentStringsW(own);
    }
    for (const std::wstring& entry : set) environment.append(entry) += L'\0';
    environment += L'\0';
    return environment;
}

// The program's command line, each argument quoted as the C runtime reads it back.
std::wstring windows_run::command_line(const fs::path& program) const {
    std::wstring line;
    quote(line, program.wstring());
    for (std::size_t a = 1; a < how_.command.size(); ++a) quote(line, from_utf8(how_.command[a]));
    return line;
}

// The pipes, and the job that ends every process in it when its last handle
// closes, even if this tool is killed; a crash in it ends the program at once.
int windows_run::open_channels() {
    if (!make_pipe(in_.pipe, in_theirs_, false) || !make_pipe(out_.pipe, out_theirs_, true) ||
        !make_pipe(err_.pipe, err_theirs_, true))
        return EMFILE;
    return open_job();
}

// A pseudo console, hidden, on a pipe each way, and the job.
int windows_run::open_console() {
    const auto create = console_call<create_console>("CreatePseudoConsole");
    if (!create) return ENOSYS;
    if (!make_pipe(in_.pipe, in_theirs_, false) || !make_pipe(out_.pipe, out_theirs_, true)) return EMFILE;
    if (FAILED(create(COORD{console_width, console_height}, in_theirs_.get(), out_theirs_.get(), 0, &console_.console)))
        return ENOSYS;
    in_theirs_.reset();
    out_theirs_.reset();
    return open_job();
}

int windows_run::open_job() {
    job_ = handle(CreateJobObjectW(nullptr, nullptr));
    port_ = handle(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_JOB_MEMORY |
                                              JOB_OBJECT_LIMIT_ACTIVE_PROCESS |
                                              JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    limits.BasicLimitInformation.ActiveProcessLimit = 64;
    limits.JobMemoryLimit = how_.limit.memory;
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT messages{job_.get(), port_.get()};
    if (!job_ || !SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return EPERM;
    if (port_) SetInformationJobObject(job_.get(), JobObjectAssociateCompletionPortInformation, &messages, sizeof messages);
    return 0;
}

// A console of its own, hidden: what it starts shares it, and Ctrl-C typed at
// this tool's reaches this tool alone. A start that fails for another reason
// than the file is tried twice more: a system short of resources for a moment
// (Wine, the first time a console is made) should not be the learner's fault.
int windows_run::start(const fs::path& program) {
    std::wstring line = command_line(program);
    std::wstring environment = environment_block();
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_HIDE;
    start.hStdInput = in_theirs_.get();
    start.hStdOutput = out_theirs_.get();
    start.hStdError = err_theirs_.get();
    PROCESS_INFORMATION child{};
    BOOL started = FALSE;
    DWORD why = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt) Sleep(100);
        started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                 CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE,
                                 environment.data(), work_.folder().c_str(), &start, &child);
        why = started ? 0 : GetLastError();
        if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND || why == ERROR_ACCESS_DENIED) break;
    }
    in_theirs_.reset();
    out_theirs_.reset();
    err_theirs_.reset();
    if (!started)
        return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? ENOENT
               : why == ERROR_ACCESS_DENIED                               ? EACCES
                                                                          : ENOEXEC;
    process_ = handle(child.hProcess);
    thread_ = handle(child.hThread);
    // Where this tool is itself in a job that holds no other (before Windows 8),
    // the program runs outside one, and is ended on its own at the end.
    held_ = AssignProcessToJobObject(job_.get(), process_.get()) != 0;
    ResumeThread(thread_.get());
    return 0;
}

// This tool's own file on the console, which opens the console's input and
// screen and starts the program with them as its standard files: a process
// started on a pseudo console is given none of its own.
int windows_run::start_on_console(const fs::path& program) {
    std::wstring line = L"\"" + own_file() + L"\"";
    line.append(L" ").append(starter_flag).append(how_.errors_on_terminal ? L" 1 " : L" 0 ");
    line += command_line(program);
    std::wstring environment = environment_block();
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> room(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(room.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !UpdateProcThreadAttribute(attributes, 0, console_attribute, console_.console, sizeof console_.console,
                                   nullptr, nullptr))
        return ENOSYS;
    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.lpAttributeList = attributes;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(own_file().c_str(), line.data(), nullptr, nullptr, FALSE,
                                        EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                                        environment.data(), work_.folder().c_str(), &start.StartupInfo, &child);
    DeleteProcThreadAttributeList(attributes);
    if (!started) return ENOEXEC;
    process_ = handle(child.hProcess);
    thread_ = handle(child.hThread);
    held_ = AssignProcessToJobObject(job_.get(), process_.get()) != 0;
    ResumeThread(thread_.get());
    return 0;
}

// Types each line once the one before it was read, until the program exits, has
// read the end of input twice, or passes a limit.
void windows_run::type_at_console() {
    typist& typing = typing_.emplace(how_.input, console_width, console_height);
    result_.lines = typing.lines();
    out_open_ = out_.start();
    const auto begun = std::chrono::steady_clock::now();
    const auto deadline = begun + wall_clock_bound(how_.limit.time);
    std::size_t shown = 0;
    while (!typing.done() && !passed_a_limit(begun, deadline)) {
        HANDLE waits[3] = {process_.get(), out_.event.get(), in_.event.get()};
        WaitForMultipleObjects(in_.pending ? 3 : 2, waits, FALSE, 20);
        std::string bytes;
        if (out_open_) keep(out_, out_open_, bytes);
        typing.show(bytes);
        // A rendering is larger than what it shows, and bounded by it too.
        if ((shown += bytes.size()) > 16 * how_.limit.output) {
            result_.end = ending::too_much_output;
            break;
        }
        if (in_.pending && in_.finish(false) < 0) in_.pipe.reset();
        if (in_.pipe && !in_.pending) {
            typed_ = typing.next();
            if (!typed_.empty()) in_.start(typed_);
        }
        if (WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) {
            exited_ = true;
            break;
        }
    }
}

// The console draws a read's echo as the read takes its line, maybe after the
// program has already ended: with the console closed, what is left comes, then
// the pipe's end.
void windows_run::drain_console() {
    console_.close();
    typist& typing = *typing_;
    const auto last = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (out_open_ && std::chrono::steady_clock::now() < last) {
        WaitForSingleObject(out_.event.get(), 20);
        std::string bytes;
        keep(out_, out_open_, bytes);
        typing.show(bytes);
    }
    result_.screens = typing.screens();
    result_.waits = typing.places();
    result_.out = typing.shown();
    result_.waits_cut = typing.cut();
    // Stopped at a limit with a line typed that showed nothing: it never took it.
    // Had the screen changed, it read what it was given unseen.
    if (result_.end != ending::exited && result_.end != ending::stopped && typing.answered()) {
        result_.end = ending::exited;
        result_.waits_unseen = true;
    }
}

void windows_run::keep(transfer& t, bool& open, std::string& into) {
    const long long got = t.finish(false);
    if (got < 0) open = false;
    if (got > 0) into.append(t.bytes, static_cast<std::size_t>(got));
    if (open && !t.pending) open = t.start();
}

// The job's processes: their memory, and the name of each new one.
void windows_run::look() {
    std::size_t resident = 0;
    for (DWORD id : processes_of(job_.get())) {
        handle p(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, id));
        PROCESS_MEMORY_COUNTERS memory{};
        if (p && K32GetProcessMemoryInfo(p.get(), &memory, sizeof memory)) resident += memory.WorkingSetSize;
        if (std::find(known_.begin(), known_.end(), id) != known_.end()) continue;
        known_.push_back(id);
        wchar_t name[MAX_PATH];
        DWORD size = MAX_PATH;
        if (!p || !QueryFullProcessImageNameW(p.get(), 0, name, &size)) continue;
        const std::string seen = to_utf8(fs::path(std::wstring(name, size)).filename().wstring());
        // The console of a process of its own is the system's, not the program's.
        if (CompareStringOrdinal(L"conhost.exe", -1, fs::path(name).filename().c_str(), -1, TRUE) != CSTR_EQUAL &&
            std::find(result_.seen.begin(), result_.seen.end(), seen) == result_.seen.end())
            result_.seen.push_back(seen);
    }
    if (resident > how_.limit.memory) result_.end = ending::memory;
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    while (port_ && GetQueuedCompletionStatus(port_.get(), &message, &key, &detail, 0))
        if (message == JOB_OBJECT_MSG_JOB_MEMORY_LIMIT || message == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT)
            result_.end = ending::memory;
}

bool windows_run::passed_a_limit(std::chrono::steady_clock::time_point begun,
                                 std::chrono::steady_clock::time_point deadline) {
    if ((result_.stopped_by = stop_signal()) != 0) {
        result_.end = ending::stopped;
        return true;
    }
    look();
    if (result_.end == ending::memory) return true;
    // Where the system keeps no account of it (Wine says 0), the wall clock
    // stands for the processor time.
    auto spent = processor_time(job_.get(), process_.get(), held_);
    if (spent.count() == 0)
        spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    if (spent > how_.limit.time) {
        result_.end = ending::timed_out;
        result_.time_allowed = how_.limit.time;
        return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        result_.end = ending::timed_out;
        result_.clock = time_limit::wall_clock;
        result_.time_allowed = wall_clock_bound(how_.limit.time);
        return true;
    }
    return false;
}

// Reads what it prints and writes it the whole input, until it exits or passes
// a limit.
void windows_run::converse() {
    result_.lines = static_cast<std::size_t>(std::count(how_.input.begin(), how_.input.end(), '\n'));
    if (how_.input.empty() || !in_.start(how_.input)) in_.pipe.reset();
    out_open_ = out_.start();
    err_open_ = err_.start();
    const auto begun = std::chrono::steady_clock::now();
    const auto deadline = begun + wall_clock_bound(how_.limit.time);
    while (!passed_a_limit(begun, deadline)) {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        HANDLE waits[4] = {process_.get(), out_.event.get(), err_.event.get(), in_.event.get()};
        const DWORD count = in_.pipe ? 4 : 3;
        WaitForMultipleObjects(count, waits, FALSE, static_cast<DWORD>(std::clamp(left, 0LL, 20LL)));
        if (out_open_) keep(out_, out_open_, result_.out);
        if (err_open_) keep(err_, err_open_, result_.err);
        keep_end(result_.err);
        if (result_.out.size() > how_.limit.output) {
            result_.end = ending::too_much_output;
            return;
        }
        if (in_.pipe) {
            const long long put = in_.finish(false);
            if (!in_.pending) {
                if (put > 0) sent_ += static_cast<std::size_t>(put);
                if (put < 0 || sent_ == how_.input.size() || !in_.start(how_.input.substr(sent_))) in_.pipe.reset();
            }
        }
        // The rest of its output is read after the job has ended what it started.
        if (WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) {
            exited_ = true;
            return;
        }
    }
}

void windows_run::end_every_process() {
    TerminateJobObject(job_.get(), 1);
    if (!held_) TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
}

// With every writer gone, what is left in the pipes comes, then their end. The C
// runtime writes each line end as "\r\n", which a console shows as a person sees
// "\n": the output is judged as it is seen.
void windows_run::drain() {
    const auto last = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while ((out_open_ || err_open_) && std::chrono::steady_clock::now() < last && result_.out.size() <= how_.limit.output) {
        HANDLE both[2] = {out_.event.get(), err_.event.get()};
        WaitForMultipleObjects(2, both, FALSE, 20);
        if (out_open_) keep(out_, out_open_, result_.out);
        if (err_open_) keep(err_, err_open_, result_.err);
    }
    if (result_.out.size() > how_.limit.output) {
        result_.out.resize(how_.limit.output);
        if (result_.end != ending::timed_out && result_.end != ending::stopped) result_.end = ending::too_much_output;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < result_.out.size(); ++k)
        if (result_.out[k] != '\r' || k + 1 == result_.out.size() || result_.out[k + 1] != '\n')
            result_.out[kept++] = result_.out[k];
    result_.out.resize(kept);
    keep_end(result_.err);
}

void windows_run::decode() {
    DWORD status = 0;
    if (!exited_ || result_.end != ending::exited || !GetExitCodeProcess(process_.get(), &status)) return;
    result_.signal = signal_of(status);
    result_.status = result_.signal ? -1 : static_cast<int>(status);
    if (result_.signal) result_.end = ending::signalled;
}

void windows_run::look_in_folder() {
    std::error_code error;
    result_.folder_made = fs::is_directory(work_.folder() / "lorvex42", error);
    std::ifstream calls(work_.stand_ins() / log_name);
    for (std::string call; std::getline(calls, call);) {
        while (!call.empty() && (call.back() == '\r' || call.back() == ' ')) call.pop_back();
        result_.opened.push_back(call);
    }
}

}  // namespace

outcome run(const setup& how) {
    if (!how.terminal) return windows_run(how).go();
    setup piped = how;
    piped.terminal = false;
    outcome result = windows_run(piped).go();
    // A run that ended at a limit is judged by that alone.
    if (result.end != ending::exited && result.end != ending::signalled) return result;
    // A console may not be had at once where the system is short of resources
    // for a moment (Wine, the first time): tried twice more.
    outcome seen = windows_run(how).go_on_console();
    for (int attempt = 1; attempt < 3 && seen.end == ending::not_started; ++attempt) {
        Sleep(100);
        seen = windows_run(how).go_on_console();
    }
    if (seen.end == ending::stopped) return seen;
    // Where no console could be had, or the console did not show the reads, its
    // waits are not the program's whole: its bytes alone are judged.
    result.waits_unseen = seen.end == ending::not_started || seen.waits_unseen;
    if (result.waits_unseen) return result;
    // A program that did not end at the console, where a person sees it, ends so.
    if (seen.end != ending::exited) {
        result.out = seen.out;  // the screen, as it was left
        result.end = seen.end;
        result.clock = seen.clock;
        result.time_allowed = seen.time_allowed;
        result.status = -1;
        result.signal = 0;
        return result;
    }
    result.on_console = true;
    result.waits_cut = seen.waits_cut;
    result.screens = seen.screens;
    result.waits = seen.waits;
    for (std::size_t& place : result.waits) place = std::min(place, result.out.size());
    return result;
}

// Every process a run starts is in the run's job object, which ends them all
// with the run: there are no orphans to take back.
bool keep_orphans() { return true; }

// A job that ends its processes when this tool's handle of it closes does both.
void guard_self() {}

void end_with_this_process() {}

// The starter on a pseudo console (see start_on_console).
bool waiter(int, char**, int& status) { return start_here_on_console(status); }

}  // namespace compara
