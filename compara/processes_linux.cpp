// The processes of a run on Linux, read from /proc. A task waits for the terminal
// when /proc says it is asleep in a read system call on a descriptor that is the
// terminal, or in poll, select or epoll given the terminal among what it reads: that, with no task running and nothing typed left unread, is exactly
// the moment a person at the terminal sees the program stop for them.
#include "processes.hpp"
#include "process_tree.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <poll.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace compara {
namespace {

// A small file of /proc, read in one call: these are read many times a second.
std::string slurp(const std::string& path) {
    char bytes[4096];
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = read(fd, bytes, sizeof bytes);
    close(fd);
    return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : std::string();
}

// A process's or task's state letter and parent, from its stat line, whose
// command name may hold blanks and parentheses: the fields follow the last ')'.
bool stat_of(const std::string& dir, char& state, int& parent) {
    const std::string line = slurp(dir + "/stat");
    const std::size_t close = line.rfind(')');
    if (close == line.npos || close + 4 > line.size()) return false;
    state = line[close + 2];
    parent = std::atoi(line.c_str() + close + 4);
    return true;
}

// A process's processor time in clock ticks, user and system, with that of the
// children it has waited for (fields 14 to 17 of its stat line), its threads
// (field 20), its state (field 3) and its parent (field 4).
struct process_counts {
    unsigned long long ticks = 0;
    unsigned long threads = 0;
    char state = 0;
    int parent = 0;
};

process_counts counts_of(const std::string& dir) {
    const std::string line = slurp(dir + "/stat");
    const std::size_t close = line.rfind(')');
    if (close == line.npos) return {};
    unsigned long long times[4] = {};
    long threads = 0;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1,
                    " %c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu %*d %*d %ld", &state, &parent,
                    &times[0], &times[1], &times[2], &times[3], &threads) != 7)
        return {};
    return {times[0] + times[1] + times[2] + times[3], static_cast<unsigned long>(std::max(threads, 0L)), state,
            parent};
}

std::vector<int> numbers_in(const std::string& dir) {
    std::vector<int> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] >= '0' && e->d_name[0] <= '9') found.push_back(std::atoi(e->d_name));
        closedir(d);
    }
    return found;
}

// Whether the task numbered `pid` leads its thread group: only leaders are listed
// in /proc, but every thread's number opens there too.
bool leads_its_threads(int pid) {
    const std::string status = slurp("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("\nTgid:");
    return at != status.npos && std::atoi(status.c_str() + at + 6) == pid;
}

}  // namespace

std::vector<int> descendants(int root, int last, process_scan scan) {
    // Numbers one by one while they are few: a number that is no process is a
    // failed open, where the listing formats every process of the system.
    const bool probe = last > 0 && (scan == process_scan::numbers || (scan == process_scan::fastest && last - root < 128));
    std::vector<int> numbers;
    if (probe)
        for (int pid = root; pid <= last; ++pid) numbers.push_back(pid);
    else
        numbers = numbers_in("/proc");
    std::map<int, int> parent_of;
    for (int pid : numbers) {
        if (last > 0 && (pid < root || pid > last)) continue;
        const process_counts counts = counts_of("/proc/" + std::to_string(pid));
        if (counts.state == 0) continue;
        // A thread's stat tells its process's parent: a lone task leads itself.
        if (probe && counts.threads > 1 && !leads_its_threads(pid)) continue;
        parent_of[pid] = counts.parent;
    }
    const int self = getpid();
    std::vector<int> found;
    for (const auto& [pid, parent] : parent_of) {
        for (int up = parent, steps = 0; up > 1 && steps < 4096; ++steps) {
            if (up == self) {
                found.push_back(pid);
                break;
            }
            const auto next = parent_of.find(up);
            if (next == parent_of.end()) break;
            up = next->second;
        }
    }
    return found;
}

namespace {

bool is_read(long call) {
    return call == SYS_read || call == SYS_readv || call == SYS_pread64 || call == SYS_preadv
#ifdef SYS_preadv2
           || call == SYS_preadv2
#endif
        ;
}

// Whether the descriptor at that /proc path is the terminal `device`.
bool is_terminal(const std::string& fd, unsigned long long device) {
    struct stat st {};
    return stat(fd.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device;
}

// The calls that wait for any of several descriptors, by the way they are given
// them; each processor's Linux has only some of the older ones.
enum class wait_call { none, poll, select, epoll };

wait_call wait_of(long call) {
    switch (call) {
#ifdef SYS_poll
    case SYS_poll:
#endif
    case SYS_ppoll:
        return wait_call::poll;
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_pselect6:
        return wait_call::select;
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
#endif
#ifdef SYS_epoll_pwait2
    case SYS_epoll_pwait2:
#endif
    case SYS_epoll_pwait:
        return wait_call::epoll;
    default:
        return wait_call::none;
    }
}

// `size` bytes at `at` in the memory of the process at that /proc path: the array
// that its poll or select was handed. Fewer where it cannot be read.
std::string memory_of(const std::string& process, unsigned long long at, std::size_t size) {
    std::string bytes(size, '\0');
    const int fd = open((process + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = pread(fd, bytes.data(), size, static_cast<off_t>(at));
    close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// Whether a task asleep in `call` with these first arguments waits for input from
// the terminal among other descriptors, as a program that checks its input before
// each read, or an event loop such as node's, does: the terminal is among what
// poll or select was given to read, or what the epoll instance watches for input.
// A call given no descriptor, or others alone, is not a wait for a line.
bool waits_on_terminal(const std::string& process, long call, const unsigned long long (&arg)[3],
                       unsigned long long device) {
    const auto terminal = [&](unsigned long long fd) {
        return is_terminal(process + "/fd/" + std::to_string(fd), device);
    };
    constexpr unsigned long long most = 4096;
    switch (wait_of(call)) {
    case wait_call::poll: {  // poll(fds, count, ...)
        if (arg[1] == 0 || arg[1] > most) return false;
        const std::string fds = memory_of(process, arg[0], static_cast<std::size_t>(arg[1]) * sizeof(pollfd));
        for (std::size_t k = 0; k + sizeof(pollfd) <= fds.size(); k += sizeof(pollfd)) {
            pollfd one{};
            std::memcpy(&one, fds.data() + k, sizeof one);
            if (one.fd >= 0 && (one.events & POLLIN) && terminal(static_cast<unsigned long long>(one.fd))) return true;
        }
        return false;
    }
    case wait_call::select: {  // select(count, read set, ...)
        if (arg[0] == 0 || arg[0] > most || arg[1] == 0) return false;
        const std::string set = memory_of(process, arg[1], static_cast<std::size_t>((arg[0] + 7) / 8));
        for (std::size_t fd = 0; fd < set.size() * 8 && fd < arg[0]; ++fd)
            if ((static_cast<unsigned char>(set[fd / 8]) >> (fd % 8) & 1) && terminal(fd)) return true;
        return false;
    }
    case wait_call::epoll: {  // epoll_wait(instance, ...): its watched descriptors, "tfd: N events: MASK ..."
        const std::string info = slurp(process + "/fdinfo/" + std::to_string(arg[0]));
        for (std::size_t at = info.find("tfd:"); at != info.npos; at = info.find("tfd:", at + 4)) {
            unsigned long long fd = 0, events = 0;
            if (std::sscanf(info.c_str() + at, "tfd: %llu events: %llx", &fd, &events) == 2 && (events & POLLIN) &&
                terminal(fd))
                return true;
        }
        return false;
    }
    case wait_call::none:
        break;
    }
    return false;
}

unsigned long long read_calls(const std::string& task) {
    const std::string io = slurp(task + "/io");
    const std::size_t at = io.find("syscr:");
    return at == io.npos ? 0 : std::strtoull(io.c_str() + at + 6, nullptr, 10);
}

std::string command_line(int pid) {
    std::string text = slurp("/proc/" + std::to_string(pid) + "/cmdline");
    while (!text.empty() && text.back() == '\0') text.pop_back();
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// bubblewrap's own processes, and the tool's waiter inside the jail.
bool jail_process(std::string_view line) {
    const std::size_t blank = line.find(' ');
    const std::string_view first = line.substr(0, blank);
    const std::size_t slash = first.rfind('/');
    if ((slash == first.npos ? first : first.substr(slash + 1)) == "bwrap") return true;
    return blank != line.npos && line.substr(blank + 1).starts_with(std::string(waiter_flag) + " ");
}

}  // namespace

bool keep_orphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

void guard_self() { prctl(PR_SET_DUMPABLE, 0); }

void end_with_this_process() {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // it ended before the signal was asked for
}

void close_other_descriptors(int keep, int also) {
#ifdef SYS_close_range
    // One system call where the kernel has it, for one kept; it says ENOSYS where
    // it does not.
    const bool below = also >= 0 || keep <= 3 || syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u) == 0;
    if (also < 0 && below && syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u) == 0) return;
#endif
    for (int fd : numbers_in("/proc/self/fd"))
        if (fd > 2 && fd != keep && fd != also) close(fd);
}

// The stand-in stops itself: the watcher takes the call from its command line,
// which only starting it makes, and lets it go on.
std::string stand_in_call(std::string_view) { return "kill -STOP $$\n"; }

bool watcher::sees_calls() const { return true; }

watcher::~watcher() {
    for (int place : jail_memory_)
        if (place >= 0) close(place);
}

watcher::watcher(int terminal, const std::vector<std::string>& references, bool jailed, std::string stand_ins)
    : terminal_(terminal), jailed_(jailed), stand_ins_(std::move(stand_ins)) {
    struct stat st {};
    if (terminal >= 0 && fstat(terminal, &st) == 0) device_ = st.st_rdev;
    for (const std::string& file : references)
        if (stat(file.c_str(), &st) == 0) references_.emplace_back(st.st_dev, st.st_ino);
}

void watcher::look() {
    const auto began = std::chrono::steady_clock::now();
    const std::vector<int> run = run_processes();
    note_commands(run);
    measure(run);
    take_calls();
    waiting_ = waits_for_line(run);
    // Memory files and the programs run are looked at every 20 ms, and at each
    // wait, before a line is handed over: polls for a wait come far more often.
    if (const auto now = std::chrono::steady_clock::now(); waiting_ || now - files_counted_ >= std::chrono::milliseconds(20)) {
        open_jail_memory();
        files_ = in_memory_files(run);
        reference_ = reference_ || (!references_.empty() && runs_a_reference(run));
        files_counted_ = now;
    }
    resident_ += files_;
    cost_ = std::chrono::steady_clock::now() - began;
}

// The last number given out only grows until the numbers wrap: once it is seen
// below the run's first, or below what it was at a look before, they have.
std::vector<int> watcher::run_processes() {
    const int last = std::atoi(slurp("/proc/sys/kernel/ns_last_pid").c_str());
    wrapped_ = wrapped_ || root_ <= 0 || last < root_ || last < last_given_;
    last_given_ = last;
    return descendants(root_, wrapped_ ? 0 : last, process_scan::fastest);
}

void watcher::note_commands(const std::vector<int>& run) {
    // What ran before the command's last exec belongs to how it was started (an
    // interpreter's wrapper script, say), not to the program.
    // A jail's own processes stand before the program and are not its doing.
    program_ = 0;
    for (std::size_t k = 0; program_ == 0 && k < run.size(); ++k)
        if (!jail_process(command_line(run[k]))) program_ = run[k];
    const std::string root_line = command_line(program_);
    if (!root_line.empty() && root_line != root_line_) {
        root_line_ = root_line;
        seen_.assign(1, root_line);
        seen_pids_.assign(1, program_);
    }
    for (int pid : run) {
        if (std::find(seen_pids_.begin(), seen_pids_.end(), pid) != seen_pids_.end()) continue;
        const std::string line = command_line(pid);
        if (line.empty() || jail_process(line)) continue;
        seen_pids_.push_back(pid);
        if (std::find(seen_.begin(), seen_.end(), line) == seen_.end()) seen_.push_back(line);
    }
}

// A stand-in that has stopped itself: its command line is the shell's, its
// script's path in the stand-ins' folder, then the call's arguments.
void watcher::take_calls() {
    if (stand_ins_.empty()) return;
    const std::string script = stand_ins_ + "/";
    for (int pid : stopped_) {
        const std::string line = command_line(pid);
        const std::size_t at = line.find(' ' + script);
        if (at == line.npos || line.find(' ') != at) continue;
        calls_.push_back(line.substr(at + 1 + script.size()));
        kill(pid, SIGCONT);
    }
}

// Whether a process of the run is a reference's file, however the run reached it.
bool watcher::runs_a_reference(const std::vector<int>& run) const {
    for (int pid : run) {
        struct stat file {};
        if (stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &file) == 0 &&
            std::find(references_.begin(), references_.end(), std::pair{static_cast<unsigned long long>(file.st_dev),
                                                                      static_cast<unsigned long long>(file.st_ino)}) !=
                references_.end())
            return true;
    }
    return false;
}

void watcher::measure(const std::vector<int>& run) {
    const long page = sysconf(_SC_PAGESIZE);
    const long ticks = sysconf(_SC_CLK_TCK);
    resident_ = 0;
    stopped_.clear();
    processes_ = run.size();
    threads_ = 0;
    unsigned long long used = 0;
    for (int pid : run) {
        const process_counts counts = counts_of("/proc/" + std::to_string(pid));
        if (counts.state == 'T') stopped_.push_back(pid);
        used += counts.ticks;
        threads_ += counts.threads;
        unsigned long long size = 0, pages = 0;
        if (std::sscanf(slurp("/proc/" + std::to_string(pid) + "/statm").c_str(), "%llu %llu", &size, &pages) == 2)
            resident_ += static_cast<std::size_t>(pages) * static_cast<std::size_t>(page);
    }
    // Never less than at the last look, though a process that has gone takes its time along.
    if (ticks > 0)
        processor_ = std::max(processor_, std::chrono::milliseconds(used * 1000 / static_cast<unsigned long long>(ticks)));
}

// Memory that no process's resident count shows: the bytes in the jail's own
// memory file systems, and in memory files (memfd) that the run holds open,
// each once however many hold it. A memory file that is mapped too counts twice.
// The jail's memory file systems, opened once through a process that is inside,
// whose mounts are not this tool's: a path through another process's root costs
// far more than a look may.
void watcher::open_jail_memory() {
    struct stat own {}, theirs {};
    const std::string inside = "/proc/" + std::to_string(program_);
    if (jailed_ && jail_memory_[0] < 0 && program_ > 0 && stat("/proc/self/ns/mnt", &own) == 0 &&
        stat((inside + "/ns/mnt").c_str(), &theirs) == 0 && own.st_ino != theirs.st_ino) {
        jail_memory_[0] = open((inside + "/root/tmp").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        jail_memory_[1] = open((inside + "/root/dev/shm").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
}

std::size_t watcher::in_memory_files(const std::vector<int>& run) const {
    std::size_t bytes = 0;
    for (int place : jail_memory_)
        if (struct statvfs fs {}; place >= 0 && fstatvfs(place, &fs) == 0)
            bytes += static_cast<std::size_t>(fs.f_blocks - fs.f_bfree) * fs.f_frsize;
    std::vector<unsigned long long> counted;
    // However many descriptors a run opens, a look reads a bounded number of them.
    std::size_t read = 0;
    for (int pid : run) {
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
        for (int fd : numbers_in(fds)) {
            if (++read > 16384) return bytes;
            char target[16] = {};
            const std::string path = fds + std::to_string(fd);
            struct stat st {};
            if (readlink(path.c_str(), target, sizeof target - 1) < 7 || std::string_view(target, 7) != "/memfd:" ||
                stat(path.c_str(), &st) != 0 || std::find(counted.begin(), counted.end(), st.st_ino) != counted.end())
                continue;
            counted.push_back(st.st_ino);
            bytes += static_cast<std::size_t>(st.st_blocks) * 512;
        }
    }
    return bytes;
}

bool watcher::waits_for_line(const std::vector<int>& run) {
    bool reading = false, taken = readers_.empty();
    std::vector<reader> now;
    for (int pid : run) {
        const std::string dir = "/proc/" + std::to_string(pid);
        for (int tid : numbers_in(dir + "/task")) {
            const std::string task = dir + "/task/" + std::to_string(tid);
            char state = 0;
            int parent = 0;
            if (!stat_of(task, state, parent)) continue;
            if (state == 'R' || state == 'D' || state == 'W') return false;
            if (state != 'S') continue;
            long call = -1;
            unsigned long long arg[3] = {};
            if (std::sscanf(slurp(task + "/syscall").c_str(), "%ld %llx %llx %llx", &call, &arg[0], &arg[1], &arg[2]) !=
                4) {
                // A task asleep in a call that /proc will not show: an interrupted
                // read looks like this only for an instant.
                continue;
            }
            if (is_read(call) ? !is_terminal(dir + "/fd/" + std::to_string(arg[0]), device_)
                              : !waits_on_terminal(dir, call, arg, device_))
                continue;
            reading = true;
            const unsigned long long calls = read_calls(task);
            now.push_back({pid, tid, calls});
            for (const reader& r : readers_)
                if (r.tid == tid && r.reads != calls) taken = true;
        }
    }
    // A reader of the last line that is gone, or that has read again, has taken it.
    for (const reader& r : readers_)
        if (std::none_of(now.begin(), now.end(), [&](const reader& n) { return n.tid == r.tid; })) taken = true;
    int unread = 0;
    if (!reading || !taken || ioctl(terminal_, FIONREAD, &unread) != 0 || unread != 0) return false;
    last_ = now;
    return true;
}

void watcher::handed() { readers_ = last_; }

void watcher::heard() {}  // /proc tells a wait as it is

void watcher::kill_all() {
    // Again until none is left: one may fork while the others are being ended.
    // The dead stay for their parent, or for this process, to reap.
    for (int round = 0; round < 100; ++round) {
        bool any = false;
        for (int pid : run_processes()) {
            char state = 0;
            int parent = 0;
            if (!stat_of("/proc/" + std::to_string(pid), state, parent) || state == 'Z' || state == 'X') continue;
            any = true;
            kill(pid, SIGKILL);
        }
        if (!any) return;
        usleep(500);
    }
}

}  // namespace compara
