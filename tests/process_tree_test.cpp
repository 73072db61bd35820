// A run's process tree on Linux: tried number by number, it is the same tree as
// the whole listing of /proc gives, threads apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "process_tree.hpp"

namespace {

int last_given() {
    char text[32] = {};
    FILE* file = std::fopen("/proc/sys/kernel/ns_last_pid", "r");
    if (!file) return 0;
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    return read ? std::atoi(text) : 0;
}

// In a child: `threads` sleeping threads beside it, then `then`, then sleep.
template <typename Then>
void with_threads(int threads, Then then) {
    for (int k = 0; k < threads; ++k) std::thread([] { pause(); }).detach();
    then();
    for (;;) pause();
}

// Reads a process number from `from`, written there by a child when its tree stands.
int read_number(int from) {
    int pid = 0;
    return read(from, &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid) ? pid : -1;
}

TEST(process_tree, numbers_find_the_processes_the_listing_finds_and_no_thread) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // A with three threads, its child B with two, and B's child C.
    const pid_t a = fork();
    if (a == 0) {
        setpgid(0, 0);
        with_threads(3, [&] {
            const pid_t b = fork();
            if (b == 0)
                with_threads(2, [&] {
                    const pid_t c = fork();
                    if (c == 0) with_threads(0, [] {});
                    (void)!write(ready[1], &c, sizeof c);
                });
            (void)!write(ready[1], &b, sizeof b);
        });
    }
    ASSERT_GT(a, 0);
    std::vector<int> tree = {a, read_number(ready[0]), read_number(ready[0])};
    std::sort(tree.begin(), tree.end());
    const int last = last_given();
    for (const compara::process_scan scan : {compara::process_scan::numbers, compara::process_scan::listing,
                                             compara::process_scan::fastest})
        EXPECT_EQ(compara::descendants(a, last, scan), tree) << static_cast<int>(scan);
    // Where the numbers have wrapped, every process is looked at.
    EXPECT_EQ(compara::descendants(a, 0, compara::process_scan::fastest), tree);
    kill(-a, SIGKILL);
    waitpid(a, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
