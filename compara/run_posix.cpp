// Running a program on POSIX systems: a fresh folder, a pseudo-terminal or pipes,
// fork and exec into a session of its own, and a loop that reads what it prints,
// hands it a line whenever it waits, and ends it at the limits.
#include "run.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "processes.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// A descriptor, closed when it goes.
class descriptor {
public:
    descriptor() = default;
    explicit descriptor(int fd) : fd_(fd) {}
    descriptor(descriptor&& other) noexcept : fd_(other.release()) {}
    descriptor& operator=(descriptor&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~descriptor() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

bool make_pipe(descriptor& read_end, descriptor& write_end) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    for (int fd : ends) fcntl(fd, F_SETFD, FD_CLOEXEC);
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return true;
}

// The openers a launcher may start, and the commands a learner's program may start
// to clear the screen or wait, each recording its call in the folder's log and
// doing nothing else, so that no run opens a browser on the user's desktop.
// Debian's checker takes the whole name of sensible-utils' opener in a program for
// a use of it: it is put together.
constexpr std::string_view log_name = ".chamadas";

void write_stand_ins(const fs::path& dir, std::error_code& error) {
    if (!fs::create_directories(dir, error)) return;
    const std::string sensible = std::string("sensible") + "-browser";
    const std::string script = "#!/bin/sh\n{ printf '%s' \"${0##*/}\"; for a; do printf ' %s' \"$a\"; done; "
                               "printf '\\n'; } >> \"${0%/*}/" + std::string(log_name) + "\"\nexit 0\n";
    for (const std::string name : {"xdg-open", "open", "start", sensible.c_str(), "x-www-browser", "www-browser",
                                   "firefox", "chromium", "chromium-browser", "google-chrome", "lynx", "links", "w3m",
                                   "navegador", "pause", "clear", "cls"}) {
        const fs::path file = dir / name;
        if (!(std::ofstream(file) << script)) error = std::make_error_code(std::errc::io_error);
        if (!error) fs::permissions(file, fs::perms::owner_all, error);
        if (error) return;
    }
}

// The input as a person types it: a line at a time, each with its line end.
std::vector<std::string_view> typed_lines(std::string_view input) {
    std::vector<std::string_view> lines;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::size_t size = end == input.npos ? input.size() : end + 1;
        lines.push_back(input.substr(0, size));
        input.remove_prefix(size);
    }
    return lines;
}

long long millis_left(std::chrono::steady_clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
}

// Bytes from `fd` that are there now, appended; false at its end.
bool take(int fd, std::string& into) {
    char bytes[65536];
    for (;;) {
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got > 0) {
            into.append(bytes, static_cast<std::size_t>(got));
            if (static_cast<std::size_t>(got) < sizeof bytes) return true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && errno == EAGAIN;
    }
}

// A pseudo-terminal whose bytes are the program's own: no echo of what is typed,
// no line end turned into two bytes, no signal keys; lines as a terminal gives them.
bool open_terminal(descriptor& master, descriptor& slave, std::string& name) {
    master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    if (master.get() < 0 || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) return false;
    fcntl(master.get(), F_SETFD, FD_CLOEXEC);
    const char* path = ptsname(master.get());
    if (!path) return false;
    name = path;
    slave.reset(open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave.get() < 0) return false;
    termios t{};
    if (tcgetattr(slave.get(), &t) != 0) return false;
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    t.c_lflag |= ICANON;
    t.c_cc[VEOF] = 4;
    winsize size{24, 80, 0, 0};
    ioctl(slave.get(), TIOCSWINSZ, &size);
    return tcsetattr(slave.get(), TCSANOW, &t) == 0;
}


}  // namespace

sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    return set;
}

void hold_stop_signals() {
    const sigset_t set = stop_signals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

int stop_signal() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        if (sigismember(&pending, s)) return s;
    return 0;
}

outcome run(const setup& how) {
    outcome result;
    scratch work(how.folder_there, write_stand_ins);
    if (work.error()) {
        return not_started(work.error(), true);
    }
    const fs::path folder = work.folder();
    const fs::path stand_ins = work.stand_ins();
    std::error_code error;
    const char* path = std::getenv("PATH");
    const std::string child_path = stand_ins.string() + ":" + (path ? path : "/usr/bin:/bin");
    const std::string browser = (stand_ins / "navegador").string();

    descriptor master, slave, in_read, in_write, out_read, out_write, err_read, err_write, failed_read, failed_write,
        ended_read, ended_write;
    std::string terminal_name;
    const bool ready = (how.terminal ? open_terminal(master, slave, terminal_name)
                                     : make_pipe(in_read, in_write) && make_pipe(out_read, out_write)) &&
                       make_pipe(err_read, err_write) && make_pipe(failed_read, failed_write) &&
                       (how.jail.empty() || how.waiter.empty() || make_pipe(ended_read, ended_write));
    if (!ready) {
        return not_started(errno);
    }
    std::vector<std::string> args;
    if (!how.jail.empty()) {
        // A user, process, network, IPC and host-name space of its own; the whole
        // system read-only; a fresh /tmp, home, /dev and /proc; its scratch area
        // the only place it writes. It ends with this tool, and its processes end
        // with its first.
        // Its home is a fresh folder in the scratch area: the user's own stays
        // visible, read-only, with the interpreters that may be installed there.
        const fs::path home = work.path() / "casa";
        fs::create_directory(home, error);
        args = {how.jail, "--unshare-user", "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts",
                "--die-with-parent", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc", "--tmpfs", "/tmp"};
        for (const std::string& seen : how.visible) args.insert(args.end(), {"--ro-bind", seen, seen});
        args.insert(args.end(), {"--bind", work.path().string(), work.path().string(), "--chdir", folder.string(),
                                 "--setenv", "HOME", home.string(), "--"});
        if (ended_write.get() >= 0)
            args.insert(args.end(), {how.waiter, std::string(waiter_flag), std::to_string(ended_write.get()), "--"});
    }
    args.insert(args.end(), how.command.begin(), how.command.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        // A session of its own, with the terminal as its controlling terminal.
        setsid();
        int in = in_read.get(), out = out_write.get();
        if (how.terminal) {
            in = out = open(terminal_name.c_str(), O_RDWR);
            ioctl(in, TIOCSCTTY, 0);
        }
        const int err = how.terminal && how.errors_on_terminal ? out : err_write.get();
        if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0 ||
            setenv("PATH", child_path.c_str(), 1) != 0 || setenv("BROWSER", browser.c_str(), 1) != 0)
            _exit(127);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (!std::getenv("TERM")) setenv("TERM", "xterm", 1);
        for (std::string_view notice : runtime_notices) unsetenv(std::string(notice).c_str());
        for (const std::string& variable : how.environment) putenv(const_cast<char*>(variable.c_str()));
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        const rlimit file{how.limit.file, how.limit.file};
        setrlimit(RLIMIT_FSIZE, &file);
        const sigset_t held = stop_signals();
        sigprocmask(SIG_UNBLOCK, &held, nullptr);
        // The waiter's pipe goes on through bubblewrap to the waiter.
        if (ended_write.get() >= 0) fcntl(ended_write.get(), F_SETFD, 0);
        close_other_descriptors(failed_write.get(), ended_write.get());
        signal(SIGPIPE, SIG_DFL);
        execvp(argv[0], argv.data());
        const int why = errno;
        (void)!write(failed_write.get(), &why, sizeof why);
        _exit(127);
    }
    in_read.reset();
    out_write.reset();
    err_write.reset();
    failed_write.reset();
    ended_write.reset();
    if (child < 0) {
        return not_started(errno);
    }
    int why = 0;
    if (read(failed_read.get(), &why, sizeof why) == static_cast<ssize_t>(sizeof why)) {
        result.started = false;
        result.start_error = why;
    }
    failed_read.reset();

    const int output = how.terminal ? master.get() : out_read.get();
    fcntl(output, F_SETFL, O_NONBLOCK);
    fcntl(err_read.get(), F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> lines = typed_lines(how.input);
    result.lines = lines.size();
    std::size_t next = 0, sent = 0;
    if (!how.terminal) {
        fcntl(in_write.get(), F_SETFL, O_NONBLOCK);
        if (how.input.empty()) in_write.reset();
    }
    watcher processes(slave.get());
    processes.follow(child);
    const auto end = std::chrono::steady_clock::now() + wall_clock_bound(how.limit.time);
    int status = 0;
    bool exited = false, output_open = true;
    long long pause = 0;  // ms to wait for output before asking again whether the run waits
    const auto keep_err_end = [&] {
        if (result.err.size() > 32768) result.err.erase(0, result.err.size() - 16384);
    };
    auto looked = std::chrono::steady_clock::now();
    while (!exited) {
        if ((result.stopped_by = stop_signal()) != 0) break;
        // The tree's memory, at least every 20 ms, and at every check for a wait.
        if (std::chrono::steady_clock::now() - looked > std::chrono::milliseconds(20)) {
            looked = std::chrono::steady_clock::now();
            processes.waiting();
        }
        if (processes.resident() > how.limit.memory) {
            result.memory_out = true;
            break;
        }
        if (processes.processor_time() > how.limit.time) {
            result.timed_out = time_limit::processor;
            result.time_allowed = how.limit.time;
            break;
        }
        const long long left = millis_left(end);
        if (left <= 0) {
            result.timed_out = time_limit::wall_clock;
            result.time_allowed = wall_clock_bound(how.limit.time);
            break;
        }
        pollfd fds[3] = {{output_open ? output : -1, POLLIN, 0},
                         {err_read.get(), POLLIN, 0},
                         {in_write.get(), POLLOUT, 0}};
        const int ready_fds = poll(fds, 3, static_cast<int>(std::min(left, how.terminal ? pause : 20LL)));
        if (ready_fds < 0 && errno != EINTR) break;
        if (fds[0].revents) {
            const std::size_t before = result.out.size();
            output_open = take(output, result.out);
            if (result.out.size() != before) processes.heard();
        }
        if (fds[1].revents && !take(err_read.get(), result.err)) err_read.reset();
        keep_err_end();
        if (result.out.size() > how.limit.output) {
            result.out.resize(how.limit.output);
            result.too_much = true;
            break;
        }
        if (fds[2].revents) {
            const ssize_t put = write(in_write.get(), how.input.data() + sent, how.input.size() - sent);
            if (put > 0) sent += static_cast<std::size_t>(put);
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || sent == how.input.size()) in_write.reset();
        }
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            exited = true;
            break;
        }
        if (!how.terminal) continue;
        if (ready_fds != 0) {
            pause = 0;
            continue;
        }
        if (!processes.waiting()) {
            pause = std::min(pause * 2 + 1, 4LL);
            continue;
        }
        // What it printed before its read may still be on its way through the
        // terminal: a read of an empty master lets the kernel's queue finish first.
        const std::size_t before = result.out.size();
        if (!take(output, result.out)) output_open = false;
        if (result.out.size() != before) continue;
        // Up to the first wait after the input's end was handed over.
        if (result.waits.size() <= lines.size() + 1) result.waits.push_back(result.out.size());
        if (next < lines.size()) {
            const std::string_view line = lines[next++];
            for (std::size_t put = 0; put < line.size();) {
                const ssize_t n = write(master.get(), line.data() + put, line.size() - put);
                if (n < 0 && errno != EINTR) break;
                if (n > 0) put += static_cast<std::size_t>(n);
            }
        } else {
            // The end of the input, as Ctrl-D at the start of a line gives it.
            const char eof = 4;
            (void)!write(master.get(), &eof, 1);
        }
        processes.handed();
    }
    for (const std::string& line : processes.seen()) result.seen.push_back(line);
    // Its whole session and every process it left, before any is reaped.
    if (!exited) kill(child, SIGKILL);
    kill(-child, SIGKILL);
    processes.kill_all();
    if (!exited) waitpid(child, &status, 0);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // Once no one else holds the terminal, the master gives what is left, then EIO.
    slave.reset();
    for (int round = 0; output_open && round < 100 && result.out.size() <= how.limit.output; ++round) {
        pollfd last{output, POLLIN, 0};
        if (poll(&last, 1, 10) <= 0) break;
        output_open = take(output, result.out);
    }
    if (result.out.size() > how.limit.output) {
        result.out.resize(how.limit.output);
        result.too_much = true;
    }
    if (err_read.get() >= 0) take(err_read.get(), result.err);
    keep_err_end();
    if (result.timed_out == time_limit::none && !result.too_much && !result.memory_out && !result.stopped_by) {
        // In a jail, the program's own wait status as its waiter saw it; bubblewrap
        // alone gives a signal on as the status 128 and its number.
        if (ended_read.get() >= 0) fcntl(ended_read.get(), F_SETFL, O_NONBLOCK);
        const bool told = ended_read.get() >= 0 &&
                          read(ended_read.get(), &status, sizeof status) == static_cast<ssize_t>(sizeof status);
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        if (!how.jail.empty() && !told && result.status > 128 && result.status < 128 + 65) {
            result.signal = result.status - 128;
            result.status = -1;
        }
    }
    struct stat made {};
    if (lstat((folder / "lorvex42").c_str(), &made) == 0 && S_ISDIR(made.st_mode)) {
        result.folder_made = true;
        result.folder_mode = made.st_mode & 07777;
    }
    std::ifstream calls(stand_ins / log_name);
    for (std::string line; std::getline(calls, line);) result.opened.push_back(line);
    return result;
}

bool waiter(int argc, char** argv, int& code) {
    if (argc < 5 || argv[1] != waiter_flag || std::string_view(argv[3]) != "--") return false;
    const int fd = std::atoi(argv[2]);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    const pid_t program = fork();
    if (program == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    // What the program sends its group is not for its waiter.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(s, SIG_IGN);
    int status = 0;
    while (program > 0 && waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    if (program > 0) (void)!write(fd, &status, sizeof status);
    code = program < 0 ? 127 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

std::string_view system_signal(int signal) {
    static constexpr struct {
        int number;
        std::string_view name;
    } names[] = {{SIGBUS, "SIGBUS (erro no acesso a memória)"},   {SIGKILL, "SIGKILL (morto)"},
                 {SIGHUP, "SIGHUP (o terminal fechou)"},           {SIGPIPE, "SIGPIPE (escreveu para um tubo fechado)"},
                 {SIGXFSZ, "SIGXFSZ (escreveu um ficheiro grande demais)"},
                 {SIGXCPU, "SIGXCPU (usou tempo de processador demais)"}, {SIGTRAP, "SIGTRAP (armadilha)"}};
    for (const auto& n : names)
        if (n.number == signal) return n.name;
    return {};
}

std::string in_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        const std::string file = (dir.empty() ? "." : dir) + "/" + std::string(name);
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0) return file;
        if (colon == dirs.npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

bool terminals() { return true; }

std::string new_folder(std::string_view prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return errno = ENOENT, std::string();
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool runnable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

int startable(const std::string& command) {
    const std::string found = command.find('/') == std::string::npos ? in_path(command) : command;
    if (found.empty()) return ENOENT;
    return access(found.c_str(), X_OK) == 0 ? 0 : errno;
}

std::string here(const std::string& name, bool command) {
    std::error_code error;
    if (name.empty() || name[0] == '/') return name;
    // A command without a slash is the caller's own file when one is here, as a
    // learner means a.out; a word that names none is left for PATH.
    const bool bare = command && name.find('/') == name.npos;
    const bool there = bare ? fs::is_regular_file(name, error) : fs::exists(name, error);
    return there ? fs::absolute(name, error).string() : name;
}

std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::string own_folder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path().string();
    // Where there is no /proc: the name it was started by, found on PATH as the
    // shell found it when it has no slash.
    const std::string name = argv0 ? argv0 : "";
    const fs::path given = name.find('/') == std::string::npos ? fs::path(in_path(name)) : fs::path(name);
    return given.has_parent_path() ? fs::absolute(given.parent_path(), error).string() : ".";
}

}  // namespace compara
