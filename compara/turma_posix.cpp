// Judging a class on POSIX systems: a child process of this tool for each
// learner, started in the learner's folder, with its results on a pipe.
#include "turma.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run.hpp"
#include "source.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// pid and out are both -1 except while a judge runs: start sets them, and the read loop puts them
// back once the judge has ended. Loops below use out >= 0 or pid > 0 to find the running ones.
struct learner {
    std::string name;
    std::string folder;   // where it is started
    std::string program;  // its one program, empty if none
    std::string problem;  // why it cannot be judged
    pid_t pid = -1;
    int out = -1;
    std::string said;
};

bool candidate(const fs::directory_entry& e) {
    std::error_code error;
    if (e.path().filename().string().starts_with(".") || !e.is_regular_file(error)) return false;
    // A source file needs no execute permission, since it is built or interpreted; another file
    // must be one this user can execute.
    return is_source(e.path().string()) || access(e.path().c_str(), X_OK) == 0;
}

// Each entry: a source file, or a folder holding one source file or program.
std::vector<learner> entries(const std::string& folder, std::string& error) {
    std::vector<learner> found;
    std::error_code failed;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, failed)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".")) continue;
        learner l{name, fs::absolute(folder).string(), "", "", -1, -1, ""};
        if (e.is_directory(failed)) {
            l.folder = fs::absolute(e.path()).string();
            std::vector<std::string> programs;
            for (const fs::directory_entry& inside : fs::directory_iterator(e.path(), failed))
                if (candidate(inside)) programs.push_back(fs::absolute(inside.path()).string());
            // program is filled only when there is a single candidate; otherwise problem says why,
            // and judge_class takes it as the verdict.
            if (programs.size() == 1) l.program = programs[0];
            else l.problem = programs.empty() ? "sem programa" : "varios programas";
        } else if (candidate(e)) {
            // ana.c is listed as "ana". The absolute path stays good after the child has changed
            // folder.
            l.name = e.path().stem().string();
            l.program = fs::absolute(e.path()).string();
        } else {
            l.problem = "sem programa";
        }
        found.push_back(l);
    }
    if (failed) error = "não foi possível ler a pasta " + folder + ": " + failed.message();
    std::sort(found.begin(), found.end(), [](const learner& a, const learner& b) { return a.name < b.name; });
    return found;
}

// Starts one judge with its standard output on a pipe, leaving the read end in l.out and the child
// in l.pid. On false nothing is left open or running, and the caller reads errno for the reason.
bool start(learner& l, const options& o, const std::string& self) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", o.time);
    std::vector<std::string> args = {self, "--formato", o.format == "junit" ? "junit" : "csv", "--nome", l.name,
                                     "--semente", std::to_string(o.seed), "--casos", std::to_string(o.cases),
                                     "--tempo", seconds, "--memoria", std::to_string(o.memory_mib), "--saida",
                                     std::to_string(o.output_kib)};
    if (!o.terminal) args.push_back("--de-uma-vez");
    if (!o.isolate) args.push_back("--sem-isolamento");
    args.insert(args.end(), {"--", o.program, l.program});
    // execv wants a null-terminated array of pointers. These point into the strings of args, so
    // args must not change or go before the call.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0) return false;
    // Without close-on-exec this judge, and those started later, would keep the read end open.
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    l.pid = fork();
    if (l.pid == 0) {
        // The folder is changed before execv, which does not search PATH, so self must be a path
        // that holds from the learner's folder. A child that fails leaves by _exit, so that it
        // does not flush the parent's copied stdio buffers; status 2 is then reported as a failed
        // judge.
        if (dup2(ends[1], 1) < 0 || chdir(l.folder.c_str()) != 0) _exit(2);
        execv(argv[0], argv.data());
        _exit(2);
    }
    // The parent must drop its write end: while it stayed open, read would never report the end of
    // the judge's output. Closing it here also keeps later children from inheriting it.
    close(ends[1]);
    if (l.pid < 0) {
        close(ends[0]);
        return false;
    }
    l.out = ends[0];
    return true;
}

}  // namespace

int judge_class(const options& o, const std::string& self, std::string& out, std::string& error) {
    std::vector<learner> learners = entries(o.class_folder, error);
    if (!error.empty()) return 2;
    // The 1 covers a hardware_concurrency of 0, its answer when the count is unknown.
    const std::size_t at_once = o.jobs ? static_cast<std::size_t>(o.jobs) : std::max(1u, std::thread::hardware_concurrency());
    const bool progress = isatty(2) != 0;
    std::size_t next = 0, done = 0, running = 0;
    int stop = 0;
    // These are never started, so they are counted now; done could not otherwise reach the number
    // of learners.
    for (learner& l : learners)
        if (l.program.empty()) ++done;
    while (done < learners.size() && !stop) {
        while (running < at_once && next < learners.size()) {
            learner& l = learners[next++];
            if (l.program.empty()) continue;
            if (!start(l, o, self)) {
                error = std::string("não foi possível iniciar um juiz: ") + std::strerror(errno);
                // SIGTERM stands in for a signal to leave the loop and end the judges already
                // running. The error text set above turns the final status into 2.
                stop = SIGTERM;
                break;
            }
            ++running;
        }
        // Built anew each round, because judges start and end between rounds and only open pipes
        // may be waited on.
        std::vector<pollfd> fds;
        for (const learner& l : learners)
            if (l.out >= 0) fds.push_back({l.out, POLLIN, 0});
        // Nothing is open here only when a start failed with no other judge running.
        if (fds.empty()) break;
        // The wait ends after 50 ms even if no judge writes, so that a stop signal is noticed
        // soon.
        poll(fds.data(), fds.size(), 50);
        stop = stop ? stop : stop_signal();
        for (learner& l : learners) {
            if (l.out < 0) continue;
            // Asks again, without waiting, about this one pipe, which saves matching the entries
            // of fds to learners. A closed pipe also counts as ready, so the end of the output
            // gets through to read.
            pollfd one{l.out, POLLIN, 0};
            if (poll(&one, 1, 0) <= 0) continue;
            char bytes[65536];
            const ssize_t got = read(l.out, bytes, sizeof bytes);
            // Output is taken while the judge runs, at most 64 KiB a turn: a pipe holds a limited
            // amount, and a judge blocked on a full one would never exit.
            if (got > 0) {
                l.said.append(bytes, static_cast<std::size_t>(got));
                continue;
            }
            close(l.out);
            l.out = -1;
            int status = 0;
            // Waiting comes only after the output has ended, when the judge is finishing; it also
            // frees the child's process entry.
            waitpid(l.pid, &status, 0);
            l.pid = -1;
            --running;
            ++done;
            if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) l.problem = "o juiz falhou";
            if (progress) std::fprintf(stderr, "\r%zu de %zu alunos", done, learners.size());
        }
    }
    if (progress) std::fprintf(stderr, "\r%*s\r", 30, "");
    if (stop) {
        // All are signalled before the first is waited for, so they wind down together and the
        // delay is about that of the slowest, not the sum.
        for (learner& l : learners)
            if (l.pid > 0) kill(l.pid, SIGTERM);
        for (learner& l : learners)
            if (l.pid > 0) waitpid(l.pid, nullptr, 0), close(l.out);
        // SIGINT gives 128 + 2 = 130 and a real SIGTERM 143; a judge that could not be started
        // gives 2.
        return stop == SIGTERM && !error.empty() ? 2 : 128 + stop;
    }
    std::vector<row> rows;
    std::string suites;
    bool all_right = true;
    for (const learner& l : learners) {
        std::vector<row> one;
        if (l.problem.empty() && o.format == "junit") {
            // The learner's suite, out of the document its judge wrote.
            const std::size_t from = l.said.find("  <testsuite"), to = l.said.rfind("</testsuites>");
            // Cuts the suite out from its indent to just before the closing tag, so that joined
            // suites share one header and one outer element.
            if (from != std::string::npos && to != std::string::npos) suites += l.said.substr(from, to - from);
            all_right = all_right && l.said.find("<failure") == std::string::npos;
            continue;
        }
        // A row is trusted only if the judge ended well and wrote exactly one; otherwise the
        // learner gets 0 of 0 and the reason as verdict.
        if (!l.problem.empty() || !read_csv(l.said, one) || one.size() != 1)
            one = {{l.name, 0, 0, l.problem.empty() ? "o juiz falhou" : l.problem, ""}};
        all_right = all_right && one[0].verdict == "certo";
        rows.push_back(one[0]);
    }
    if (o.format == "junit") {
        // Only learners with a problem have rows under JUnit; each is written as one failed test,
        // so the class still shows them.
        for (const row& r : rows)
            suites += "  <testsuite name=\"" + xml_text(r.name) + "\" tests=\"1\" failures=\"1\">\n    <testcase name=\"" +
                      o.program + "\" classname=\"" + xml_text(r.name) + "\"><failure message=\"" + xml_text(r.verdict) +
                      "\"/></testcase>\n  </testsuite>\n";
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n" + suites + "</testsuites>\n";
    } else {
        out = o.format == "csv" ? as_csv(rows) : o.format == "json" ? as_json(rows) : as_table(rows);
    }
    return all_right ? 0 : 1;
}

}  // namespace compara
