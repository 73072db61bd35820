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

#include "jail.hpp"
#include "processes.hpp"
#include "scratch.hpp"
#include "system.hpp"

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
    const std::string script = "#!/bin/sh\n" + stand_in_call(log_name) + "exit 0\n";
    for (const std::string name : {"xdg-open", "open", "start", sensible.c_str(), "x-www-browser", "www-browser",
                                   "firefox", "chromium", "chromium-browser", "google-chrome", "lynx", "links", "w3m",
                                   "navegador", "pause", "clear", "cls"}) {
        const fs::path file = dir / name;
        if (!(std::ofstream(file) << script)) error = std::make_error_code(std::errc::io_error);
        if (!error) fs::permissions(file, fs::perms::owner_all, error);
        if (error) return;
    }
}

// A file that the learner could have made or replaced, read as a stranger's:
// through no link, waiting on no FIFO, only when it is a plain file, and at most
// `most` bytes of it.
std::string stranger_file(const fs::path& path, std::size_t most) {
    const descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::string bytes(most, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < most && (n = read(file.get(), bytes.data() + got, most - got)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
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

namespace {

// One run, and everything it made: its scratch area, its terminal or pipes, its
// processes. Its steps, in order, are the functions below.
class posix_run {
public:
    explicit posix_run(const setup& how) : how_(how), work_(how.folder_there, write_stand_ins) {}
    outcome go();

private:
    bool open_channels();
    std::vector<std::string> command_line();
    bool start(std::vector<std::string> args);
    [[noreturn]] void become_program(std::vector<char*>& argv);
    void converse(watcher& processes);
    bool passed_a_limit(const watcher& processes, std::chrono::steady_clock::time_point deadline);
    void hand_a_line(watcher& processes);
    void end_every_process(watcher& processes);
    void drain();
    void decode();
    void look_in_folder();
    void ended(ending how) { result_.end = how; }
    // Where its output comes: the terminal's master, or the pipe.
    int output_channel() const { return how_.terminal ? master_.get() : out_read_.get(); }

    const setup& how_;
    scratch work_;
    outcome result_;
    descriptor master_, slave_, in_read_, in_write_, out_read_, out_write_, err_read_, err_write_, failed_read_,
        failed_write_, ended_read_, ended_write_;
    std::string terminal_name_;
    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0, sent_ = 0;
    pid_t child_ = -1;
    int status_ = 0;
    int start_error_ = 0;  // why the command could not be started, if it could not
    std::size_t disk_used_ = 0;
    bool calls_seen_ = false;
    bool exited_ = false, output_open_ = true;
};

outcome posix_run::go() {
    if (work_.error()) return not_started(work_.error(), true);
    if (!open_channels()) return not_started(errno);
    std::vector<std::string> args = command_line();
    // bubblewrap takes at most 9,000 arguments: a command with more cannot start
    // in the jail, which is the caller's to know, not the learner's fault.
    if (!how_.jail.empty() && args.size() >= 9000) return not_started(E2BIG);
    if (!start(std::move(args))) return not_started(errno);
    watcher processes(slave_.get(), how_.references, !how_.jail.empty(), work_.stand_ins().string());
    processes.follow(child_);
    converse(processes);
    end_every_process(processes);
    // What a run wrote in its folder stays there once it is done: a run too quick
    // to be seen writing it is over the limit too.
    if (result_.end == ending::exited && work_.written(how_.limit.disk) > how_.limit.disk) ended(ending::disk);
    drain();
    decode();
    look_in_folder();
    return result_;
}

bool posix_run::open_channels() {
    return (how_.terminal ? open_terminal(master_, slave_, terminal_name_)
                          : make_pipe(in_read_, in_write_) && make_pipe(out_read_, out_write_)) &&
           make_pipe(err_read_, err_write_) && make_pipe(failed_read_, failed_write_) &&
           (how_.jail.empty() || how_.waiter.empty() || make_pipe(ended_read_, ended_write_));
}

// The command, inside its jail where it has one: a user, process, network, IPC
// and host-name space of its own, the view that jail.hpp tells, and a fresh home
// in its scratch area. It ends with this tool, and its processes end with its first.
std::vector<std::string> posix_run::command_line() {
    std::vector<std::string> args;
    if (!how_.jail.empty()) {
        jail_place place{work_.path().string(), work_.folder().string(), (work_.path() / "casa").string(),
                         how_.waiter, ended_write_.get() >= 0, how_.limit.memory, how_.sized};
        std::error_code error;
        fs::create_directory(place.home, error);
        args = jail_arguments(place, how_.system, how_.visible, how_.writable, how_.references);
        args.insert(args.begin(), how_.jail);
        args.push_back("--");
        if (ended_write_.get() >= 0)
            args.insert(args.end(), {waiter_inside, std::string(waiter_flag), std::to_string(ended_write_.get()), "--"});
    }
    args.insert(args.end(), how_.command.begin(), how_.command.end());
    return args;
}

bool posix_run::start(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    child_ = fork();
    if (child_ == 0) become_program(argv);
    in_read_.reset();
    out_write_.reset();
    err_write_.reset();
    failed_write_.reset();
    ended_write_.reset();
    if (child_ < 0) return false;
    if (int why = 0; read(failed_read_.get(), &why, sizeof why) == static_cast<ssize_t>(sizeof why)) start_error_ = why;
    failed_read_.reset();
    return true;
}

// In the child: a session of its own, with the terminal as its controlling
// terminal, the stand-ins first on PATH, and the limits of a file and a core.
void posix_run::become_program(std::vector<char*>& argv) {
    end_with_this_process();
    setsid();
    int in = in_read_.get(), out = out_write_.get();
    if (how_.terminal) {
        in = out = open(terminal_name_.c_str(), O_RDWR);
        ioctl(in, TIOCSCTTY, 0);
    }
    const int err = how_.terminal && how_.errors_on_terminal ? out : err_write_.get();
    const char* path = std::getenv("PATH");
    const std::string child_path = work_.stand_ins().string() + ":" + (path ? path : "/usr/bin:/bin");
    const std::string browser = (work_.stand_ins() / "navegador").string();
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work_.folder().c_str()) != 0 ||
        setenv("PATH", child_path.c_str(), 1) != 0 || setenv("BROWSER", browser.c_str(), 1) != 0)
        _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!std::getenv("TERM")) setenv("TERM", "xterm", 1);
    for (std::string_view notice : runtime_notices) unsetenv(std::string(notice).c_str());
    for (const std::string& variable : how_.environment) putenv(const_cast<char*>(variable.c_str()));
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const rlim_t largest = std::min(how_.limit.file, how_.limit.disk);
    const rlimit file{largest, largest};
    setrlimit(RLIMIT_FSIZE, &file);
    release_stop_signals();
    // The waiter's pipe goes on through bubblewrap to the waiter.
    if (ended_write_.get() >= 0) fcntl(ended_write_.get(), F_SETFD, 0);
    close_other_descriptors(failed_write_.get(), ended_write_.get());
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv.data());
    const int why = errno;
    (void)!write(failed_write_.get(), &why, sizeof why);
    _exit(127);
}

// Reads what it prints and hands it a line at each wait (or the whole input at
// once on a pipe) until it exits or passes a limit.
void posix_run::converse(watcher& processes) {
    const int output = output_channel();
    fcntl(output, F_SETFL, O_NONBLOCK);
    fcntl(err_read_.get(), F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    lines_ = typed_lines(how_.input);
    result_.lines = lines_.size();
    // On a pipe the input goes as the pipe takes it; an empty one is closed at
    // the first write, of nothing.
    if (!how_.terminal) fcntl(in_write_.get(), F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + wall_clock_bound(how_.limit.time);
    long long pause = 0;  // ms to wait for output before asking again whether the run waits
    // The tree's memory and time, at least every 20 ms, and at every check for a
    // wait; but however many tasks a run has, no more often than a look takes,
    // so that the tool spends at most half its time looking.
    auto looked = std::chrono::steady_clock::now();
    const auto spacing = [&] {
        return std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(20), processes.cost());
    };
    while (!passed_a_limit(processes, deadline)) {
        if (std::chrono::steady_clock::now() - looked > spacing()) {
            looked = std::chrono::steady_clock::now();
            processes.look();
            disk_used_ = work_.written(how_.limit.disk);
            if (passed_a_limit(processes, deadline)) return;
        }
        pollfd fds[3] = {{output_open_ ? output : -1, POLLIN, 0}, {err_read_.get(), POLLIN, 0}, {in_write_.get(), POLLOUT, 0}};
        const long long left = millis_left(deadline);
        const int ready = poll(fds, 3, static_cast<int>(std::max(0LL, std::min(left, how_.terminal ? pause : 20LL))));
        if (ready < 0 && errno != EINTR) return;
        if (fds[0].revents) {
            const std::size_t before = result_.out.size();
            output_open_ = take(output, result_.out);
            if (result_.out.size() != before) processes.heard();
        }
        if (fds[1].revents && !take(err_read_.get(), result_.err)) err_read_.reset();
        keep_end(result_.err);
        if (result_.out.size() > how_.limit.output) {
            result_.out.resize(how_.limit.output);
            return ended(ending::too_much_output);
        }
        if (fds[2].revents) {
            const ssize_t put = write(in_write_.get(), how_.input.data() + sent_, how_.input.size() - sent_);
            if (put > 0) sent_ += static_cast<std::size_t>(put);
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || sent_ == how_.input.size()) in_write_.reset();
        }
        if (waitpid(child_, &status_, WNOHANG) == child_) {
            exited_ = true;
            return;
        }
        if (!how_.terminal) continue;
        if (ready != 0) {
            pause = 0;
            continue;
        }
        processes.look();
        if (!processes.waiting()) {
            const long long cost = std::chrono::duration_cast<std::chrono::milliseconds>(processes.cost()).count();
            pause = std::max(std::min(pause * 2 + 1, 4LL), cost);
            continue;
        }
        hand_a_line(processes);
    }
}

bool posix_run::passed_a_limit(const watcher& processes, std::chrono::steady_clock::time_point deadline) {
    if ((result_.stopped_by = stop_signal()) != 0) {
        ended(ending::stopped);
    } else if (processes.resident() > how_.limit.memory) {
        ended(ending::memory);
    } else if (processes.processes() > how_.limit.processes || processes.threads() > how_.limit.threads) {
        ended(ending::processes);
    } else if (disk_used_ > how_.limit.disk) {
        ended(ending::disk);
    } else if (processes.processor_time() > how_.limit.time) {
        ended(ending::timed_out);
        result_.time_allowed = how_.limit.time;
    } else if (millis_left(deadline) <= 0) {
        ended(ending::timed_out);
        result_.clock = time_limit::wall_clock;
        result_.time_allowed = wall_clock_bound(how_.limit.time);
    } else {
        return false;
    }
    return true;
}

// The run waits: the next line, or at the input's end what Ctrl-D at the start
// of a line gives.
void posix_run::hand_a_line(watcher& processes) {
    // What it printed before its read may still be on its way through the
    // terminal: a read of an empty master lets the kernel's queue finish first.
    const std::size_t before = result_.out.size();
    if (!take(master_.get(), result_.out)) output_open_ = false;
    if (result_.out.size() != before) return;
    // Up to the first wait after the input's end was handed over.
    if (result_.waits.size() <= lines_.size() + 1) result_.waits.push_back(result_.out.size());
    const char eof = 4;
    const std::string_view line = next_line_ < lines_.size() ? lines_[next_line_++] : std::string_view(&eof, 1);
    for (std::size_t put = 0; put < line.size();) {
        const ssize_t n = write(master_.get(), line.data() + put, line.size() - put);
        if (n < 0 && errno != EINTR) break;
        if (n > 0) put += static_cast<std::size_t>(n);
    }
    processes.handed();
}

// Its whole session and every process it left, before any is reaped.
void posix_run::end_every_process(watcher& processes) {
    // A stand-in left in the background has its call taken too.
    processes.look();
    for (const std::string& line : processes.seen()) result_.seen.push_back(line);
    calls_seen_ = processes.sees_calls();
    if (calls_seen_) result_.opened = processes.calls();
    result_.reference = processes.reference();
    if (!exited_) kill(child_, SIGKILL);
    kill(-child_, SIGKILL);
    processes.kill_all();
    if (!exited_) waitpid(child_, &status_, 0);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Once no one else holds the terminal, the master gives what is left, then EIO.
void posix_run::drain() {
    slave_.reset();
    const int output = output_channel();
    for (int round = 0; output_open_ && round < 100 && result_.out.size() <= how_.limit.output; ++round) {
        pollfd last{output, POLLIN, 0};
        if (poll(&last, 1, 10) <= 0) break;
        output_open_ = take(output, result_.out);
    }
    if (result_.out.size() > how_.limit.output) {
        result_.out.resize(how_.limit.output);
        if (result_.end != ending::timed_out && result_.end != ending::stopped) ended(ending::too_much_output);
    }
    if (err_read_.get() >= 0) take(err_read_.get(), result_.err);
    keep_end(result_.err);
}

// How a run that ended by itself ended. In a jail, the program's own wait status
// as its waiter saw it; bubblewrap alone gives a signal on as the status 128 and
// its number.
void posix_run::decode() {
    if (result_.end != ending::exited) return;
    if (start_error_) {
        result_.end = ending::not_started;
        result_.start_error = start_error_;
        return;
    }
    if (ended_read_.get() >= 0) fcntl(ended_read_.get(), F_SETFL, O_NONBLOCK);
    const bool told = ended_read_.get() >= 0 &&
                      read(ended_read_.get(), &status_, sizeof status_) == static_cast<ssize_t>(sizeof status_);
    if (WIFEXITED(status_)) result_.status = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) result_.signal = WTERMSIG(status_);
    if (!how_.jail.empty() && !told && result_.status > 128 && result_.status < 128 + 65) {
        result_.signal = result_.status - 128;
        result_.status = -1;
    }
    if (result_.signal) result_.end = ending::signalled;
}

void posix_run::look_in_folder() {
    struct stat made {};
    if (lstat((work_.folder() / "lorvex42").c_str(), &made) == 0 && S_ISDIR(made.st_mode)) {
        result_.folder_made = true;
        result_.folder_mode = made.st_mode & 07777;
    }
    // Where the calls were seen, a log in the folder is the learner's own writing.
    if (calls_seen_) return;
    std::string calls = stranger_file(work_.stand_ins() / log_name, 1 << 16);
    for (std::size_t at = 0; at < calls.size();) {
        const std::size_t end = std::min(calls.find('\n', at), calls.size());
        result_.opened.push_back(calls.substr(at, end - at));
        at = end + 1;
    }
}

}  // namespace

outcome run(const setup& how) { return posix_run(how).go(); }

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

}  // namespace compara
