// What the runner needs to know of the processes of a run, which each system tells
// in its own way: which there are, whether the run waits for a line typed at its
// terminal, and what they started. A run's processes are every descendant of this
// one: the runs go one at a time, and this process takes back their orphans.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace compara {

// Orphans of a run come back to this process instead of the system's first one,
// so that none outlives its run. False where the system cannot.
bool keep_orphans();

// No other process of this user may trace this one or open what it holds through
// the system (its descriptors, its memory): a learner's program run without a
// jail included. Where the system cannot, nothing.
void guard_self();

// In a child about to start a program: the program is ended when this process
// ends, however it ends. Where the system cannot, nothing.
void end_with_this_process();

// In a child about to start a program: closes every descriptor from 3 up but
// `keep` and `also`.
void close_other_descriptors(int keep, int also = -1);

// What a stand-in opener's script does to make its call known, after its "#!/bin/sh"
// line, where `log` is its log's name in its folder: where the watcher sees the
// run's processes, it stops itself until the watcher has taken its call from its
// own command line; elsewhere it writes its call in the log.
std::string stand_in_call(std::string_view log);

// Inside a jail the tool starts itself again as its program's waiter, with this
// as its first argument: its process is the jail's, not the program's.
constexpr std::string_view waiter_flag = "--esperar-pelo-programa";

class watcher {
public:
    // `terminal`: this process's descriptor of the run's terminal, -1 in pipe mode.
    // `references`: files that no process of the run may be (by identity, not
    // name). `jailed`: the run has memory file systems of its own, whose bytes
    // are its memory too.
    // `stand_ins`: the folder of the stand-in openers, whose calls it takes.
    explicit watcher(int terminal, const std::vector<std::string>& references = {}, bool jailed = false,
                     std::string stand_ins = {});
    ~watcher();
    watcher(const watcher&) = delete;
    watcher& operator=(const watcher&) = delete;
    // The run's first process, once started.
    void follow(int root) { root_ = root; }

    // Looks at the run's processes now: their states, memory, processor time and
    // command lines. The questions below are asked of the last look.
    void look();
    // The run waits for a line: none of its tasks runs, one is blocked reading the
    // terminal (or waiting for input while it holds the terminal), nothing typed
    // there is left unread, and a reader has come back from the read that the last
    // line was handed to.
    bool waiting() const { return waiting_; }
    // The memory of the whole run, in bytes: resident, and what it holds in
    // memory files (memfd) and in its own memory file systems.
    std::size_t resident() const { return resident_; }
    // How many processes the run has, and threads over all of them.
    std::size_t processes() const { return processes_; }
    std::size_t threads() const { return threads_; }
    // A process of the run was one of the references.
    bool reference() const { return reference_; }
    // Each call of a stand-in opener seen, its name then its arguments; false
    // where the system does not show them, and the stand-ins' log tells them.
    bool sees_calls() const;
    const std::vector<std::string>& calls() const { return calls_; }
    // How long the last look took: the runner looks no more often than that.
    std::chrono::steady_clock::duration cost() const { return cost_; }
    // The processor time, user and system, that the run has used; where the
    // system does not tell it, the time since the run started.
    std::chrono::milliseconds processor_time() const { return processor_; }
    // Call right after a line (or the end of the input) is handed over.
    void handed();
    // Call when the run has written: where a wait is told by a quiet time, that
    // time starts again.
    void heard();
    // The command line of every process seen in the run, in the order seen,
    // repeated ones once.
    const std::vector<std::string>& seen() const { return seen_; }
    // Ends every process of the run.
    void kill_all();

private:
    // The steps of a look, over the run's processes as found.
    std::vector<int> run_processes();
    void note_commands(const std::vector<int>& run);
    void take_calls();
    bool runs_a_reference(const std::vector<int>& run) const;
    void measure(const std::vector<int>& run);
    void open_jail_memory();
    std::size_t in_memory_files(const std::vector<int>& run) const;
    bool waits_for_line(const std::vector<int>& run);

    struct reader {
        int pid, tid;
        unsigned long long reads;
    };
    int terminal_;
    std::vector<std::pair<unsigned long long, unsigned long long>> references_;  // device, inode
    bool jailed_ = false;
    bool waiting_ = false, reference_ = false;
    std::size_t resident_ = 0, processes_ = 0, threads_ = 0, files_ = 0;
    std::chrono::steady_clock::time_point files_counted_{};
    int jail_memory_[2] = {-1, -1};  // the jail's /tmp and /dev/shm, once open
    std::chrono::steady_clock::duration cost_{};
    std::chrono::milliseconds processor_{0};
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int root_ = 0;
    int last_given_ = 0;     // the last process number given out, at the last look
    bool wrapped_ = false;   // the numbers have wrapped since the run's first
    int program_ = 0;  // the first process that is not a jail's
    unsigned long long device_ = 0;
    std::vector<reader> readers_;  // blocked on the terminal when the last line came
    std::vector<reader> last_;     // at the last wait seen
    std::string root_line_;
    std::vector<std::string> seen_;
    std::vector<int> seen_pids_;
    std::string stand_ins_;
    std::vector<std::string> calls_;
    std::vector<int> stopped_;  // at the last look
};

}  // namespace compara
