// One judge of a class: this tool started on one learner, in the learner's
// folder, with its results read as they come. Each system starts, watches and
// stops a process its own way.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace compara {

class judge_process {
public:
    // Starts `args`, this tool's own file first, in `folder`.
    judge_process(const std::vector<std::string>& args, const std::string& folder);
    // One still running is stopped first.
    ~judge_process();
    judge_process(const judge_process&) = delete;
    judge_process& operator=(const judge_process&) = delete;

    bool started() const;
    // Takes what it has written so far, without waiting; true once it has ended.
    bool done();
    const std::string& said() const { return said_; }
    // Once done: its exit status, or -1 when it did not exit by itself.
    int status() const { return status_; }
    // Asks it to stop, as Ctrl-C does, so that it ends its learner's run and
    // removes its folders, and waits until it has.
    void stop();

private:
    struct process;
    std::unique_ptr<process> process_;
    std::string said_;
    int status_ = -1;
};

// True when this tool's standard error is a terminal, where the progress is shown.
bool progress_shown();

}  // namespace compara
