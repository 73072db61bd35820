// Times two programs on the same input with standard output into a pipe (of 1 MiB,
// as both get), in turn:
//   measure RUNS INPUT DIR OURS PLAIN
// and prints the median wall times with their spread, the time of merely copying
// the same input and output bytes, the ratios, and each program's peak resident memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct sample {
    double seconds = 0;
    std::uint64_t bytes = 0;
    std::uint64_t hash = 14695981039346656037ull;
};

// Runs `program` (or, when it is empty, a plain copy of the input and of `copy_bytes`
// output bytes) with the input on standard input and standard output into a pipe.
sample run(const std::string& program, const char* input, const char* dir, std::uint64_t copy_bytes, bool hash) {
    int out[2];
    if (pipe(out) != 0) std::exit(2);
    fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input, O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || chdir(dir) != 0) _exit(127);
        close(out[0]);
        if (!program.empty()) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        static char block[1 << 20];
        while (read(0, block, sizeof block) > 0) {
        }
        for (std::uint64_t left = copy_bytes; left > 0;) {
            const ssize_t n = write(1, block, static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof block)));
            if (n <= 0) _exit(1);
            left -= static_cast<std::uint64_t>(n);
        }
        _exit(0);
    }
    close(out[1]);
    sample s;
    static char block[1 << 20];
    for (ssize_t n; (n = read(out[0], block, sizeof block)) > 0;) {
        s.bytes += static_cast<std::uint64_t>(n);
        if (hash)
            for (ssize_t k = 0; k < n; ++k) s.hash = (s.hash ^ static_cast<unsigned char>(block[k])) * 1099511628211ull;
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return s;
}

// The program's own peak resident memory (VmHWM), read just before it exits: the
// rusage of a forked child would also count the parent's pages from before exec.
long peak_memory_kib(const std::string& program, const char* input, const char* dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(dir) != 0) _exit(127);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC));
    long peak = 0;
    for (;;) {
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        if (waitpid(pid, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
            char line[256];
            while (f && std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
            if (f) std::fclose(f);
        }
    }
    return peak;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median, with the fastest and the slowest run.
std::string spread(const std::vector<double>& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.3f s (%.3f to %.3f)", median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("measure RUNS INPUT DIR OURS PLAIN\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* input = argv[2];
    const char* dir = argv[3];
    const sample ours = run(argv[4], input, dir, 0, true);
    const sample plain = run(argv[5], input, dir, 0, true);
    if (ours.bytes != plain.bytes || ours.hash != plain.hash) {
        std::fprintf(stderr, "the outputs differ: %llu and %llu bytes\n", static_cast<unsigned long long>(ours.bytes),
                     static_cast<unsigned long long>(plain.bytes));
        return 1;
    }
    std::vector<double> t_ours, t_plain, t_copy;
    for (int k = 0; k < runs; ++k) {
        t_ours.push_back(run(argv[4], input, dir, 0, false).seconds);
        t_plain.push_back(run(argv[5], input, dir, 0, false).seconds);
        t_copy.push_back(run("", input, dir, ours.bytes, false).seconds);
    }
    const long peak_ours = peak_memory_kib(argv[4], input, dir);
    const long peak_plain = peak_memory_kib(argv[5], input, dir);
    std::printf("output %.1f MB, identical\n", static_cast<double>(ours.bytes) / 1e6);
    std::printf("median wall time of %d runs: ours %s, plain %s, copying the bytes %s\n", runs, spread(t_ours).c_str(),
                spread(t_plain).c_str(), spread(t_copy).c_str());
    std::printf("ours / plain %.3f, ours / copy %.2f\n", median(t_ours) / median(t_plain),
                median(t_ours) / median(t_copy));
    std::printf("peak resident memory: ours %ld KiB, plain %ld KiB\n", peak_ours, peak_plain);
    return 0;
}
