#include "run.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

std::string program(std::string_view name) {
    return std::string(PROGRAMS_DIR) + "/" + std::string(name) + PROGRAM_SUFFIX;
}

std::string temporary_folder() {
    // Seeded once per process, so later calls go on along the same sequence and do not start it
    // again.
    static std::mt19937_64 random{std::random_device{}()};
    for (;;) {
        const fs::path dir = fs::temp_directory_path() / concat({"valores-", std::to_string(random())});
        // create_directory returns false when the folder already exists; another number is then
        // tried, so two callers never share a folder.
        if (fs::create_directory(dir)) return dir.string();
    }
}

namespace {

// Binary mode keeps "\n" and "\r\n" in the input exactly as the test gave them.
void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty. run() relies on this for standard error when it was
// sent elsewhere and the file was never made.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Starts the program in `dir` with the files as its standard input and output, and
// waits for it; its exit status, and on POSIX the signal that ended it.
void spawn(std::string_view name, const run_options& options, const std::string& dir, const std::string& in,
           const std::string& out, const std::string& err, run_result& result);

}  // namespace

run_result run(std::string_view name, std::string_view input, const run_options& options) {
    const fs::path scratch = temporary_folder();
    // Without a folder of the caller's, the program works in the scratch folder, and whatever it
    // makes there is removed with it. A test that wants to look at it afterwards passes its own
    // dir and removes it itself.
    const std::string dir = options.dir.empty() ? scratch.string() : options.dir;
    write_file(scratch / "in", input);
    const std::string out = options.stdout_path.empty() ? (scratch / "out").string() : options.stdout_path;
    run_result result;
    spawn(name, options, dir, (scratch / "in").string(), out, (scratch / "err").string(), result);
    // Only output that went to the scratch file is read back; with stdout_path or stdout_fd set,
    // out stays empty.
    if (options.stdout_path.empty() && options.stdout_fd < 0) result.out = read_file(out);
    result.err = read_file(scratch / "err");
    fs::remove_all(scratch);
    return result;
}

#ifdef _WIN32

#include <windows.h>

std::string native_lines(std::string_view text) {
    std::string lines;
    for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return lines;
}

namespace {

HANDLE open_inherited(const std::string& path, bool writing) {
    // TRUE makes the handle inheritable; without it the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE h = CreateFileA(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    return h;
}

void spawn(std::string_view name, const run_options& options, const std::string& dir, const std::string& in,
           const std::string& out, const std::string& err, run_result& result) {
    const std::string exe = program(name);
    const std::string& path = options.path;
    HANDLE input = open_inherited(in, false);
    HANDLE output = open_inherited(out, true);
    HANDLE error = open_inherited(err, true);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = output;
    start.hStdError = error;

    // The child's environment is ours, with PATH replaced when asked.
    std::string old_path(32767, '\0');
    old_path.resize(GetEnvironmentVariableA("PATH", old_path.data(), static_cast<DWORD>(old_path.size())));
    if (!path.empty()) SetEnvironmentVariableA("PATH", path.c_str());

    std::string command = "\"" + exe + "\"";
    for (const std::string& argument : options.arguments) command += " " + argument;
    PROCESS_INFORMATION child{};
    // Wine, busy starting its server, now and then fails a first start: a
    // program that cannot start fails the second time too.
    BOOL started = FALSE;
    DWORD why = 0;
    for (int attempt = 0; attempt < 2 && !started; ++attempt) {
        if (attempt) Sleep(1000);
        started = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(),
                                 &start, &child);
        why = started ? 0 : GetLastError();
    }
    SetEnvironmentVariableA("PATH", old_path.c_str());
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(error);
    if (!started) throw std::runtime_error("cannot start " + exe + ": error " + std::to_string(why));
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    result.status = static_cast<int>(status);
}

}  // namespace

#else

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

std::string native_lines(std::string_view text) { return std::string(text); }

std::string_view emulator() {
#ifdef EMULATOR
    return EMULATOR;
#else
    return {};
#endif
}

int fork_child() {
#if defined(EMULATOR) && defined(__i386__)
    // Under qemu-i386 the C library's fork never returns in the child; the bare
    // system call does, and the child needs nothing that the library's fork resets.
    return static_cast<int>(syscall(SYS_fork));
#else
    return fork();
#endif
}

void exec_program(std::string_view name, const std::string& preload, const std::vector<std::string>& arguments,
                  const std::string& argv0) {
    std::vector<std::string> args;
    // Cuts the emulator's command line at each bar: "a|b" gives "a", then "b". The last piece has
    // no bar, so both min calls hold the position at the end of the text and the loop stops.
    for (std::string_view rest = emulator(); !rest.empty();) {
        const std::size_t bar = std::min(rest.find('|'), rest.size());
        args.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(std::min(bar + 1, rest.size()));
    }
    if (!preload.empty()) {
        // The emulator would try the library itself: it goes to the program alone.
        if (args.empty())
            setenv("LD_PRELOAD", preload.c_str(), 1);
        else
            args.insert(args.begin() + 1, {"-E", "LD_PRELOAD=" + preload});
    }
    // The emulator gives the program the name it is told; a program started
    // directly gets it in place of its path.
    if (!argv0.empty() && !args.empty()) args.insert(args.begin() + 1, {"-0", argv0});
    // Chosen before the program is added, while an empty list still means that there is no
    // emulator. execv searches no PATH, so an emulator has to be named by its path.
    const std::string path = args.empty() ? program(name) : args.front();
    args.push_back(program(name));
    // A single entry means a direct start: only the name the program sees changes, while path
    // still names the real file.
    if (!argv0.empty() && args.size() == 1) args.front() = argv0;
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken once args is complete, as a later insertion could move the strings
    // they point to.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    // _exit, not exit: the child holds copies of the parent's unwritten stdio buffers and must not
    // write them a second time.
    _exit(127);
}

namespace {

// The child's end of one of its standard streams: the caller's descriptor, or the file.
int child_end(int given, const std::string& path, int flags) {
    return given >= 0 ? given : open(path.c_str(), flags, 0644);
}

void spawn(std::string_view name, const run_options& options, const std::string& dir, const std::string& in,
           const std::string& out, const std::string& err, run_result& result) {
    const char* ours = std::getenv("PATH");
    const std::string child_path = !options.path.empty() ? options.path : ours ? ours : "";
    const pid_t pid = fork_child();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        const int writing = O_WRONLY | O_CREAT | O_TRUNC;
        // The files are opened before chdir, so a relative path is resolved in the caller's
        // directory.
        const int input = child_end(options.stdin_fd, in, O_RDONLY);
        const int output = child_end(options.stdout_fd, out, writing);
        // Sharing one descriptor shares the file position too, so the two streams follow each
        // other and do not overwrite one another.
        const int error = options.stderr_to_stdout ? output : child_end(options.stderr_fd, err, writing);
        if (input < 0 || output < 0 || error < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
            dup2(error, 2) < 0 || chdir(dir.c_str()) != 0 || setenv("PATH", child_path.c_str(), 1) != 0 ||
            setsid() < 0)
            _exit(127);
        // The signals that a test may care about start at their defaults, whatever
        // the test itself was started with, unless the test asks otherwise.
        for (const int s : {SIGINT, SIGQUIT, SIGPIPE})
            if (signal(s, SIG_DFL) == SIG_ERR) _exit(127);
        // Runs after the loop of defaults, so a signal listed here ends up ignored; that state
        // survives execv.
        for (const int s : options.ignored_signals)
            if (signal(s, SIG_IGN) == SIG_ERR) _exit(127);
        // A limit of 0 is a real limit; only a negative value means none. With SIGXFSZ ignored, a
        // write past the limit fails with an error and does not kill the program.
        if (options.file_size_limit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
            if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        // putenv keeps the pointer it is given; the strings in options last until execv copies
        // them.
        for (const std::string& variable : options.environment) putenv(const_cast<char*>(variable.c_str()));
        exec_program(name, options.preload, options.arguments, options.argv0);
    }
    // Called in the parent before the wait, so it can feed the child's input while the child runs.
    if (options.while_running) options.while_running(pid);
    int status = 0;
    // Tries again when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0) {
    }
    // A child killed by a signal gives status -1 and the signal's number; one that failed in its
    // setup or at execv gives 127.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

#endif
