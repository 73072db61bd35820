// A class's judges on POSIX systems: fork and exec, the results on a pipe read as
// they come, and SIGTERM to stop one.
#include "judges.hpp"

#include "processes.hpp"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace compara {

// pid stays at -1 while no judge is running, and `out` is an open descriptor only while pid is
// positive.
struct judge_process::process {
    pid_t pid = -1;
    int out = -1;
};

judge_process::judge_process(const std::vector<std::string>& args, const std::string& folder)
    : process_(std::make_unique<process>()) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0) return;
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        // A judge, and so its learner, ends with the class's tool, however it ends.
        end_with_this_process();
        if (dup2(ends[1], 1) < 0 || chdir(folder.c_str()) != 0) _exit(2);
        execv(argv[0], argv.data());
        _exit(2);
    }
    const int why = errno;
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        errno = why;
        return;
    }
    process_->pid = pid;
    process_->out = ends[0];
}

judge_process::~judge_process() { stop(); }

bool judge_process::started() const { return process_->pid > 0; }

bool judge_process::done() {
    if (process_->pid <= 0) return true;
    // A learner run without a jail may stop its judge: it goes on.
    // Only a stop is asked for: one that has ended stays to be waited for below.
    if (siginfo_t info{}; waitid(P_PID, static_cast<id_t>(process_->pid), &info, WSTOPPED | WNOHANG) == 0 &&
                          info.si_pid == process_->pid)
        kill(process_->pid, SIGCONT);
    for (;;) {
        pollfd one{process_->out, POLLIN, 0};
        if (poll(&one, 1, 0) <= 0) return false;
        char bytes[65536];
        const ssize_t got = read(process_->out, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        said_.append(bytes, static_cast<std::size_t>(got));
    }
    close(process_->out);
    int status = 0;
    waitpid(process_->pid, &status, 0);
    process_->pid = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void judge_process::stop() {
    if (process_->pid <= 0) return;
    // A judge that does not stop in a while is ended; its learner's processes
    // end with it, and the folders it leaves go at this tool's next run.
    kill(process_->pid, SIGTERM);
    kill(process_->pid, SIGCONT);
    for (int waited = 0; waitpid(process_->pid, nullptr, WNOHANG) == 0; ++waited) {
        if (waited == 1000) kill(process_->pid, SIGKILL);
        usleep(10000);
    }
    close(process_->out);
    process_->pid = -1;
}

bool progress_shown() { return isatty(2) != 0; }

}  // namespace compara
