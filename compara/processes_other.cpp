// The processes of a run where the system has no /proc to read them from. The
// run's process group stands for its processes, and a run that has printed
// nothing for a while and left nothing typed unread is taken to wait: weaker than
// what Linux tells, and said so in the manual.
#include "processes.hpp"

#include <chrono>
#include <string>

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace compara {
namespace {

long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool keep_orphans() { return false; }

void guard_self() {}

void end_with_this_process() {}

void close_other_descriptors(int keep, int also) {
    const long most = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (most > 0 && most < 65536 ? most : 65536); ++fd)
        if (fd != keep && fd != also) close(fd);
}

std::string stand_in_call(std::string_view log) {
    return "{ printf '%s' \"${0##*/}\"; for a; do printf ' %s' \"$a\"; done; printf '\\n'; } >> \"${0%/*}/" +
           std::string(log) + "\"\n";
}

watcher::watcher(int terminal, const std::vector<std::string>&, bool, std::string) : terminal_(terminal) {}

bool watcher::sees_calls() const { return false; }

watcher::~watcher() = default;

void watcher::look() {
    // No processor time to read: the wall clock stands for it.
    processor_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    waiting_ = false;
    int unread = 0;
    if (ioctl(terminal_, FIONREAD, &unread) != 0 || unread != 0) return;
    // The first look starts the quiet time; the runner looks again while nothing comes.
    const long long now = now_ms();
    if (readers_.empty()) readers_.push_back({0, 0, static_cast<unsigned long long>(now)});
    waiting_ = now - static_cast<long long>(readers_.front().reads) >= 150;
}

void watcher::handed() { readers_.clear(); }

void watcher::heard() { readers_.clear(); }

void watcher::kill_all() {}

}  // namespace compara
