// One learner judged, case by case, against the reference.
#include "session.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "cases.hpp"
#include "jail.hpp"
#include "judge.hpp"
#include "paths.hpp"
#include "report.hpp"
#include "run.hpp"
#include "system.hpp"

namespace compara {
namespace {

// Whether a Python learner's script calls input(), whose question goes to
// standard error: only then is that worth saying.
bool calls_input(const std::vector<std::string>& command) {
    for (std::size_t k = 1; k < command.size(); ++k) {
        if (!command[k].ends_with(".py")) continue;
        std::ifstream script(as_path(command[k]));
        const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
        return text.find("input(") != std::string::npos;
    }
    return true;  // a script not given as a file: it may
}

// The compiler's first line that names an error, or else its first line, made
// visible and cut short: a class's row says it.
std::string first_error(std::string_view messages) {
    std::string_view line = messages.substr(0, messages.find('\n'));
    for (std::size_t at = 0; at < messages.size();) {
        const std::string_view next = messages.substr(at, messages.find('\n', at) - at);
        if (next.find("error") != next.npos || next.find("erro") != next.npos) {
            line = next;
            break;
        }
        at += next.size() + 1;
    }
    // The source's own name for its whole path, as the learner knows it.
    if (const std::size_t colon = line.find(':'); line.starts_with("/") && colon != line.npos)
        line.remove_prefix(line.rfind('/', colon) + 1);
    const std::string shown = visible(line);
    const std::string_view cut = whole_characters(shown, 100);
    return cut.size() < shown.size() ? std::string(cut) + "…" : shown;
}

// The compiler's messages with each line's source by its own name, not its whole
// path, as the learner knows it.
std::string by_names(std::string_view messages) {
    std::string out;
    for (std::size_t at = 0; at < messages.size();) {
        const std::size_t end = std::min(messages.find('\n', at), messages.size() - 1) + 1;
        std::string_view line = messages.substr(at, end - at);
        if (const std::size_t colon = line.find(':'); line.starts_with("/") && colon != line.npos)
            line.remove_prefix(line.rfind('/', colon) + 1);
        out += line;
        at = end;
    }
    return out;
}

// Only "/" separates: "/usr/bin/python3" gives "python3", and a path without one comes back whole.
std::string base_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

bool is_shell(std::string_view line) {
    // The line is cut at its first space and then at its last slash, so "/bin/sh x.sh" is compared
    // as "sh". The match is exact.
    const std::string first = base_name(line.substr(0, line.find(' ')));
    for (std::string_view shell : {"sh", "bash", "dash", "zsh", "ksh", "mksh", "busybox", "ash"})
        if (first == shell) return true;
    return false;
}

// The reason alone, for the results of other tools: the part before any detail.
std::string kind_of(const outcome& got) {
    switch (got.end) {
    case ending::timed_out: return "não terminou";
    case ending::memory: return "memória";
    case ending::disk: return "disco";
    case ending::processes: return "processos";
    case ending::too_much_output: return "saída demais";
    default: return "errado";
    }
}

}  // namespace

namespace {

// How the learner runs: at a terminal or on a pipe, within the limits given.
setup learner_setup(const options& o, const std::vector<std::string>& command) {
    setup learner;
    learner.command = command;
    learner.terminal = o.terminal && terminals();
    learner.limit.time = std::chrono::milliseconds(static_cast<long long>(std::ceil(o.time * 1000)));
    // Within what a size holds where it has 32 bits.
    learner.limit.memory = static_cast<std::size_t>(std::min<unsigned long long>(o.memory_mib, SIZE_MAX >> 20)) << 20;
    learner.limit.output = static_cast<std::size_t>(o.output_kib) << 10;
    learner.limit.disk = static_cast<std::size_t>(std::min<unsigned long long>(o.disk_mib, SIZE_MAX >> 20)) << 20;
    // At a terminal Python's input() writes its question to standard error, which
    // a person sees there: for Python, standard error is on the terminal too.
    const std::string interpreter = base_name(command[0]);
    learner.errors_on_terminal = interpreter.starts_with("python");
    // java Main finds Main.class in the folder it is started from, which is the
    // caller's, not the run's.
    std::error_code error;
    const std::string here = as_text(std::filesystem::current_path(error));
    if (interpreter == "java" && !std::getenv("CLASSPATH")) learner.environment.push_back("CLASSPATH=" + here);
    return learner;
}

// The reference programs, by their real paths: no learner's process may be one.
std::vector<std::string> references_in(const std::string& reference_folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (std::string_view name : program_names)
        if (const std::string file =
                as_text(std::filesystem::canonical(as_path(reference_folder + "/" + std::string(name)), error));
            !file.empty())
            found.push_back(file);
    return found;
}

// The reference runs as the learner does, but for the learner's own settings.
setup reference_setup(const setup& learner, const std::string& reference_folder, const std::string& program) {
    setup reference = learner;
    reference.command = {reference_folder + "/" + program};
    reference.errors_on_terminal = false;
    reference.environment.clear();
    reference.references.clear();
    return reference;
}

// The learner in the jail found, if there is one.
void jail(setup& learner, const jail_use& found, const std::string& reference_folder) {
    if (found.made != isolation::jailed) return;
    learner.jail = found.bwrap;
    learner.sized = found.sized;
    learner.system = found.system;
    // This tool waits for the learner inside the jail, to tell its exit status from
    // a signal: its file alone is seen there, under a name of the jail's.
    std::error_code error;
    if (const std::string tools = as_text(std::filesystem::canonical(as_path(reference_folder), error)); !tools.empty())
        learner.waiter = tools + "/valores-compara";
    learner.visible = learner_view(learner.command, as_text(std::filesystem::current_path(error)));
}

// The cases to run: the fixed ones, then the random ones, but those that open a
// site where the learner leaves them out (where opening one cannot be caught).
struct case_list {
    std::vector<test_case> cases;
    std::size_t fixed = 0, left_out = 0;
};

case_list cases_for(const options& o) {
    const auto left_out_case = [&](const test_case& c) { return c.site && !o.sites; };
    case_list list;
    list.cases = fixed_cases(o.program);
    list.left_out = std::erase_if(list.cases, left_out_case);
    list.fixed = list.cases.size();
    for (auto& c : random_cases(o.program, static_cast<int>(o.cases), o.seed))
        if (left_out_case(c)) ++list.left_out;
        else list.cases.push_back(c);
    return list;
}

// The report's first lines, each within 80 columns: the cases, then how the
// learner runs, then what it should know of that.
std::string header(const options& o, const case_list& list, const setup& learner, isolation isolated) {
    const std::vector<test_case>& cases = list.cases;
    std::string text = "valores-compara " + o.program + ": " + std::to_string(cases.size()) + " casos, " +
                       std::to_string(cases.size() - list.fixed) + " deles ao acaso (--semente " +
                       std::to_string(o.seed) + ")\n";
    text += std::string(learner.terminal ? terminal_mode()
                        : o.terminal     ? "a entrada de uma vez, num tubo (não há pseudo-terminais)"
                                         : "a entrada de uma vez, num tubo (--de-uma-vez)") +
            (isolated == isolation::jailed ? "; isolado com bubblewrap\n" : "; sem isolamento\n");
    if (isolated == isolation::refused) text += "o bubblewrap não pode isolar aqui: o programa corre sem ele\n";
    if (list.left_out)
        text += std::to_string(list.left_out) +
                (list.left_out == 1 ? " caso que abre um site ficou de fora" : " casos que abrem um site ficaram de fora") +
                " (--sem-sites)\n";
    if (learner.errors_on_terminal && calls_input(learner.command))
        text += "o python mostra o pedido do input() na saída de erros, que aqui vai para o ecrã\n";
    return text;
}

std::string not_started_error(const outcome& got, std::string_view what) {
    return (got.no_folder ? "não foi possível fazer a pasta de trabalho: " : std::string(what) + ": ") +
           std::string(std::strerror(got.start_error));
}

// One case, run by the reference and by the learner, with the reference's output
// for each alternative where the learner's is not its own. False when the tool
// must stop: a stop asked for, or a run that could not be made (`result.error`).
struct case_runs {
    outcome ref, got;
    std::chrono::milliseconds took{0};  // the learner's run
    std::vector<std::string> alternatives;
};

bool run_case(const setup& base, setup& learner, const test_case& c, learner_result& result, case_runs& runs) {
    setup reference = base;
    reference.input = learner.input = c.input;
    reference.folder_there = learner.folder_there = c.folder_there;
    runs.ref = run(reference);
    if ((result.stopped_by = runs.ref.stopped_by) != 0) return false;
    if (runs.ref.end == ending::not_started) {
        result.error = not_started_error(runs.ref, "não foi possível correr a referência");
        return false;
    }
    if (runs.ref.end != ending::exited) {
        result.error = "o programa de referência " + reference.command[0] + " não correu no caso \"" + c.name + "\"";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    runs.got = run(learner);
    runs.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if ((result.stopped_by = runs.got.stopped_by) != 0) return false;
    for (std::size_t a = 0; runs.got.out != runs.ref.out && a < c.alternatives.size(); ++a) {
        setup other = reference;
        other.terminal = false;
        other.input = c.alternatives[a];
        runs.alternatives.push_back(run(other).out);
    }
    if ((result.stopped_by = stop_signal()) != 0) return false;
    if (runs.got.end == ending::not_started) {
        result.error = not_started_error(runs.got, "não foi possível iniciar " + learner.command[0]);
        return false;
    }
    return true;
}

// The wrong cases, each kind once with its cases' numbers, in the order met.
class tally {
public:
    void add(const std::string& why, std::size_t number) {
        if (!cases_of_.count(why)) kinds_.push_back(why);
        cases_of_[why].push_back(number);
    }
    std::string lines() const {
        std::string text;
        for (const std::string& why : kinds_) {
            const std::vector<std::size_t>& numbers = cases_of_.at(why);
            text += numbers.size() == 1 ? "ERRADO no caso " + case_numbers(numbers) + ": " + why + "\n"
                                        : "ERRADO em " + std::to_string(numbers.size()) + " casos (" +
                                              case_numbers(numbers) + "): " + why + "\n";
        }
        return text;
    }

private:
    std::vector<std::string> kinds_;
    std::map<std::string, std::vector<std::size_t>> cases_of_;
};

// However long a program's output, the report stays short.
void keep_short(std::string& report) {
    constexpr std::size_t most = 64 << 10;
    if (report.size() <= most) return;
    const std::size_t tail = report.rfind("\n\n");
    report = std::string(whole_characters(report, most - 200)) + "\n[… o relatório foi cortado aqui]" +
             (tail == report.npos ? "\n" : report.substr(tail));
}

}  // namespace

learner_result judge_learner(const options& o, const std::string& reference_folder, const jail_use& found,
                             const std::vector<std::string>& command, const std::string& build_failure) {
    learner_result result;
    std::string& report = result.report;
    const std::string& program = o.program;
    if (!build_failure.empty()) {
        result.verdict = "não compila";
        result.first_wrong = "não compila: " + first_error(build_failure);
        report = "valores-compara " + program + ": ERRADO: não compila\n" + shown_whole(by_names(build_failure), "    ");
        return result;
    }
    setup learner = learner_setup(o, command);
    learner.references = references_in(reference_folder);
    const setup base = reference_setup(learner, reference_folder, program);
    const isolation isolated = found.made;
    jail(learner, found, reference_folder);
    result.jailed = isolated == isolation::jailed;
    // Inside a jail, a command that cannot start would look like a program that
    // printed nothing: it is looked for first.
    if (const int why = startable(command[0])) {
        result.error = "não foi possível iniciar " + command[0] + ": " + std::strerror(why);
        return result;
    }
    const case_list list = cases_for(o);
    const std::vector<test_case>& cases = list.cases;
    report = header(o, list, learner, isolated);

    std::size_t right = 0, cut = 0, unseen = 0, blank_line = 0;
    bool shell = false;
    std::string first, not_run;
    tally wrong;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        // A program that does not end keeps the reader waiting the whole limit at
        // each case: three such cases say it.
        if (cut == 3) {
            not_run = "os casos " + std::to_string(n + 1) + " a " + std::to_string(cases.size()) +
                      " não foram corridos: 3 casos já não terminaram no tempo dado\n";
            break;
        }
        const test_case& c = cases[n];
        case_runs runs;
        if (!run_case(base, learner, c, result, runs)) return result;
        const outcome& got = runs.got;
        const expected want{runs.ref, std::move(runs.alternatives)};
        if (n == 0 && program == "launcher" && o.sites && !got.openers_seen)
            report += "aqui o start da cmd abre o navegador sem passar pelo PATH, e não se vê: nos casos das opções 1 e 2 "
                      "julgam-se só a saída e a pasta\n";
        if (n == 0 && !got.seen.empty() && is_shell(got.seen[0])) {
            shell = true;
            report += "o programa é um script da shell: os comandos que corre não são julgados como outros programas\n";
        }
        const verdict v = judge(program, c, want, got, shell);
        unseen += got.waits_unseen || runs.ref.waits_unseen ? 1 : 0;
        blank_line += got.waits_cut || runs.ref.waits_cut ? 1 : 0;
        result.cases.push_back({c.name, c.input, v.right, v.why, {}, runs.took});
        if (v.right) {
            ++right;
            continue;
        }
        if (result.first_wrong.empty()) {
            result.verdict = kind_of(got);
            result.first_wrong = "caso " + std::to_string(n + 1) + " (" + c.name + "): " + v.why;
        }
        cut += got.end == ending::timed_out ? 1 : 0;
        wrong.add(v.why, n + 1);
        result.cases.back().detail = wrong_case(o, c, want, got, v);
        if (first.empty())
            first = "\nPrimeiro caso errado, o caso " + std::to_string(n + 1) + " (" + c.name + "):\n" +
                    result.cases.back().detail;
    }
    const auto count = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " caso" : " casos"); };
    if (unseen)
        report += count(unseen) + " sem as esperas, que o console não mostrou: julgaram-se só os bytes\n";
    if (blank_line)
        report += count(blank_line) +
                  " com uma linha em branco, cuja leitura o console não mostra: as esperas daí em diante não se "
                  "julgaram\n";
    report += wrong.lines() + not_run + first;
    report += "\n" + std::to_string(right) + " de " + std::to_string(cases.size()) + " casos certos\n";
    result.right = right;
    result.total = cases.size();
    keep_short(report);
    return result;
}

}  // namespace compara
