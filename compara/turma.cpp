// Judging a class: a process of this tool for each learner, started in the
// learner's folder, several at a time, and their results put together.
#include "turma.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "cases.hpp"
#include "judges.hpp"
#include "locale.hpp"
#include "paths.hpp"
#include "report.hpp"
#include "run.hpp"
#include "system.hpp"
#include "source.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// A name as a class list is read: letters by the alphabet, whatever their case
// and accents (Óscar with the o's), the same in every locale; then byte by byte.
std::string folded(std::string_view name) {
    // U+00C0 to U+00FF, each by its letter; * keeps the sign it is.
    constexpr std::string_view latin = "aaaaaaaceeeeiiiidnooooo*ouuuuytsaaaaaaaceeeeiiiidnooooo*ouuuuyty";
    std::string key;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const auto byte = static_cast<unsigned char>(name[k]);
        const auto next = k + 1 < name.size() ? static_cast<unsigned char>(name[k + 1]) : 0u;
        if (byte == 0xc3 && next >= 0x80 && next <= 0xbf && latin[next - 0x80] != '*') {
            key += latin[next - 0x80];
            ++k;
        } else {
            key += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
        }
    }
    return key;
}

bool alphabetical(const std::string& a, const std::string& b) {
    const std::string x = folded(a), y = folded(b);
    return x != y ? x < y : a < b;
}

struct learner {
    std::string name;
    std::string folder;   // where it is started
    std::string program;  // its one program, empty if none
    std::string problem;  // why it cannot be judged
    std::unique_ptr<judge_process> judge;
    std::string said;
    std::chrono::steady_clock::time_point started;
};

bool candidate(const fs::directory_entry& e) {
    // With an error_code, an entry that cannot be examined does not throw; it just counts as no
    // candidate.
    std::error_code error;
    if (as_text(e.path().filename()).starts_with(".") || !e.is_regular_file(error)) return false;
    return is_source(as_text(e.path())) || runnable(as_text(e.path()));
}

// One entry of the class's folder: a source file, or a folder holding one source
// file or program. Its name is shown as any other text the learner controls.
learner entry(const fs::directory_entry& e, const std::string& folder) {
    const std::string name = visible(as_text(e.path().filename()));
    learner l{name, as_text(fs::absolute(as_path(folder))), "", "", nullptr, "", {}};
    std::error_code failed;
    const bool is_folder = e.is_directory(failed);
    if (is_folder) {
        l.folder = as_text(fs::absolute(e.path()));
        std::vector<std::string> programs;
        for (fs::directory_iterator inside(e.path(), failed), end; !failed && inside != end; inside.increment(failed))
            if (candidate(*inside)) programs.push_back(as_text(fs::absolute(inside->path())));
        if (programs.size() == 1) {
            l.program = programs[0];
        } else if (programs.empty()) {
            l.problem = "sem programa";
        } else {
            // Which, so that the teacher knows what to remove.
            l.problem = "vários programas:";
            std::sort(programs.begin(), programs.end());
            for (const std::string& program : programs)
                l.problem += (l.problem.back() == ':' ? " " : ", ") + visible(as_text(as_path(program).filename()));
        }
    } else if (!failed && candidate(e)) {
        l.name = visible(as_text(e.path().stem()));
        l.program = as_text(fs::absolute(e.path()));
        // Judged from the root, whose folder a jail never shows: its own file
        // alone, and not the class's folder with every other learner's in it.
        l.folder = "/";
    } else {
        l.problem = "sem programa";
    }
    // An entry that cannot be read is a row of its own; the class goes on.
    if (failed) l.program.clear(), l.problem = "não foi possível ler " + name + ": " + failed.message();
    return l;
}

std::vector<learner> entries(const std::string& folder, std::string& error) {
    std::vector<learner> found;
    std::error_code failed;
    for (fs::directory_iterator e(as_path(folder), failed), end; !failed && e != end; e.increment(failed))
        if (!as_text(e->path().filename()).starts_with(".")) found.push_back(entry(*e, folder));
    if (failed) error = "não foi possível ler a pasta " + folder + ": " + failed.message();
    std::sort(found.begin(), found.end(),
              [](const learner& a, const learner& b) { return alphabetical(a.name, b.name); });
    return found;
}

// A judge is asked for JUnit or CSV only: for a table or JSON its CSV is read back into a row by
// judge_class and written out again there. The same seed and case count go to each learner, so
// that their results can be compared.
std::vector<std::string> judge_args(const learner& l, const options& o, const std::string& self) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", o.time);
    std::vector<std::string> args = {self, "--formato", o.format == "junit" ? "junit" : "csv", "--nome", l.name,
                                     "--semente", std::to_string(o.seed), "--casos", std::to_string(o.cases),
                                     "--tempo", seconds, "--memoria", std::to_string(o.memory_mib), "--saida",
                                     std::to_string(o.output_kib)};
    if (!o.terminal) args.push_back("--de-uma-vez");
    if (!o.isolate) args.push_back("--sem-isolamento");
    if (!o.sites) args.push_back("--sem-sites");
    args.insert(args.end(), {"--", o.program, l.program});
    return args;
}

// The longest a judge may take: each case's two runs at the wall clock's bound,
// and a compile at its own, with a margin. One that passes it is ended.
std::chrono::milliseconds judge_bound(const options& o) {
    const auto cases = static_cast<long long>(fixed_cases(o.program).size() + o.cases);
    const auto run = wall_clock_bound(std::chrono::milliseconds(static_cast<long long>(std::ceil(o.time * 1000))));
    return run * 2 * cases + wall_clock_bound(compile_time) + std::chrono::seconds(60);
}

}  // namespace

namespace {

// Judges every learner, `at_once` at a time, each within the judge's bound; the
// signal that stopped them, or 0.
int run_judges(std::vector<learner>& learners, const options& o, const std::string& self, std::string& error) {
    const std::size_t at_once = o.jobs ? static_cast<std::size_t>(o.jobs) : std::max(1u, std::thread::hardware_concurrency());
    const bool progress = progress_shown();
    const std::chrono::milliseconds bound = judge_bound(o);
    std::size_t next = 0, done = 0, running = 0;
    int stop = 0;
    for (learner& l : learners)
        if (l.program.empty()) ++done;
    while (done < learners.size() && !stop) {
        while (running < at_once && next < learners.size()) {
            learner& l = learners[next++];
            if (l.program.empty()) continue;
            l.judge = std::make_unique<judge_process>(judge_args(l, o, self), l.folder);
            l.started = std::chrono::steady_clock::now();
            if (!l.judge->started()) {
                error = std::string("não foi possível iniciar um juiz: ") + std::strerror(errno);
                stop = SIGTERM;
                break;
            }
            ++running;
        }
        bool ended = false;
        for (learner& l : learners) {
            if (!l.judge) continue;
            const bool finished = l.judge->done();
            if (!finished && std::chrono::steady_clock::now() - l.started <= bound) continue;
            if (!finished) {
                l.judge->stop();
                l.problem = "o juiz passou de " + std::to_string(bound.count() / 1000) + " s e foi parado";
            } else {
                l.said = l.judge->said();
                if (l.judge->status() < 0 || l.judge->status() > 1) l.problem = "o juiz falhou";
            }
            l.judge.reset();
            --running;
            ++done;
            ended = true;
            if (progress) std::fprintf(stderr, "\r%zu de %zu alunos", done, learners.size());
        }
        stop = stop ? stop : stop_signal();
        if (!ended && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (progress) std::fprintf(stderr, "\r%*s\r", 30, "");
    if (stop)
        for (learner& l : learners)
            if (l.judge) l.judge->stop();
    return stop;
}

// The class's results in its format, from what each judge said; whether every
// learner was right.
bool class_results(const options& o, const std::vector<learner>& learners, std::string& out) {
    std::vector<row> rows;
    std::string suites;
    bool all_right = true;
    for (const learner& l : learners) {
        std::vector<row> one;
        if (l.problem.empty() && o.format == "junit") {
            // The learner's suite, out of the document its judge wrote.
            const std::size_t from = l.said.find("  <testsuite"), to = l.said.rfind("</testsuites>");
            if (from != std::string::npos && to != std::string::npos) suites += l.said.substr(from, to - from);
            all_right = all_right && l.said.find("<failure") == std::string::npos;
            continue;
        }
        if (!l.problem.empty() || !read_csv(l.said, one) || one.size() != 1)
            one = {{l.name, 0, 0, l.problem.empty() ? "o juiz falhou" : l.problem, "", o.seed}};
        all_right = all_right && one[0].verdict == "certo";
        rows.push_back(one[0]);
    }
    if (o.format == "junit") {
        for (const row& r : rows)
            suites += "  <testsuite name=\"" + xml_text(r.name) + "\" tests=\"1\" failures=\"1\">\n" + seed_property(o.seed) +
                      "    <testcase name=\"" +
                      o.program + "\" classname=\"" + xml_text(r.name) + "\"><failure message=\"" + xml_text(r.verdict) +
                      "\"/></testcase>\n  </testsuite>\n";
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n" + suites + "</testsuites>\n";
    } else if (o.format == "texto") {
        // The names as the reader's terminal will show them, so that they line up.
        if (!utf8_locale())
            for (row& r : rows) r.name = plain(r.name);
        out = as_table(o.program, rows);
    } else {
        out = o.format == "csv" ? as_csv(rows) : as_json(rows);
    }
    return all_right;
}


}  // namespace

int judge_class(const options& o, const std::string& self, std::string& out, std::string& error) {
    std::vector<learner> learners = entries(o.class_folder, error);
    if (!error.empty()) return 2;
    if (const int stop = run_judges(learners, o, self, error)) return stop == SIGTERM && !error.empty() ? 2 : 128 + stop;
    return class_results(o, learners, out) ? 0 : 1;
}

}  // namespace compara
