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

// Why a value is free, and what it may be.
std::string free_value(std::string_view input) {
    // Eleven digits in a row are past any int.
    bool beyond = false;
    for (std::size_t k = 0, run = 0; k < input.size(); ++k) {
        run = std::isdigit(static_cast<unsigned char>(input[k])) ? run + 1 : 0;
        beyond = beyond || run > 10;
    }
    return std::string(beyond ? "um número para lá de int" : "uma leitura que falhou") +
           ": o valor é livre, mas tem de ser um int, de -2147483648 a 2147483647";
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

std::string base_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

// Case numbers as a reader takes them in: runs of three or more as a range.
std::string numbers_of(const std::vector<std::size_t>& cases) {
    std::string text;
    for (std::size_t k = 0; k < cases.size();) {
        std::size_t last = k;
        while (last + 1 < cases.size() && cases[last + 1] == cases[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(cases[k]);
        if (last > k) text += last >= k + 2 ? "–" : ", ";
        if (last > k) text += std::to_string(cases[last]);
        k = last + 1;
    }
    return text;
}

bool is_shell(std::string_view line) {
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
    case ending::too_much_output: return "saída demais";
    default: return "errado";
    }
}

// A wrong case as the report shows it: its input, why, and the texts where it
// goes wrong, or what it printed before a limit stopped it.
std::string wrong_case(const options& o, const test_case& c, const expected& want, const outcome& got,
                       const verdict& v) {
    const outcome& ref = want.run;
    std::string text = "  entrada:\n" + shown(c.input, "    ");
    if (got.end == ending::memory) {
        text += "  " + v.why + " (" + std::to_string(o.memory_mib) + " MiB)\n";
    } else if (got.end == ending::timed_out || got.end == ending::too_much_output) {
        char limits[64];
        std::snprintf(limits, sizeof limits, " (%llu KiB)", o.output_kib);
        text += "  " + v.why + (got.end == ending::too_much_output ? limits : "");
        text += "; o que imprimiu até ali, no fim o pedido em que estava:\n";
        text += around(got.out, got.out.size(), "    ");
    } else if (v.shown == verdict::view::alone) {
        text += "  " + v.why + "\n";
    } else if (v.shown == verdict::view::wait) {
        text += "  " + v.why + ", na " + place(got.out, v.at) + " da saída; o que estava no ecrã quando esperou:\n" +
                 (v.at == 0 ? "    nada\n" : around(std::string_view(got.out).substr(0, v.at), v.at, "    "));
    } else if (!v.allowed.empty()) {
        text += "  " + v.why + ", na " + place(got.out, v.at) + " da saída\n  permitido: ";
        text += v.allowed.size() > 1 && v.allowed.front() == '"' && v.allowed.back() == '"'
                     ? "\n" + shown(v.allowed.substr(1, v.allowed.size() - 2), "    ")
                     : v.allowed + "\n";
        text += "  a saída da referência, um exemplo do que é permitido:\n" +
                 around(ref.out, ref.out.size(), "    ") + "  veio:\n" +
                 around(got.out, v.at, "    ");
    } else {
        std::size_t agree = 0;
        const std::string_view best = closest(want, got.out, agree, true);
        const std::string shown_best = best.data() == ref.out.data() ? ref.out : filled(best, got.out);
        text += "  " + v.why + ", na " + place(got.out, v.at) + " da saída:\n" +
                 compared(shown_best, got.out, v.at, "    ");
        if (const std::string words = in_words(shown_best, got.out, v.at); !words.empty())
            text += "  " + words + "\n";
        if (shown_best.find(free_int) != std::string::npos)
            text += "  " + std::string(free_int) + ": " + free_value(c.input) + "\n";
    }
    if (got.signal || got.status != 0 || got.out.size() < ref.out.size()) {
        if (!got.err.empty())
            text += "  a saída de erros, no fim:\n" + last_lines(got.err, 10, 2000, "    ");
    }
    return text;
}

}  // namespace

learner_result judge_learner(const options& o, const std::string& reference_folder,
                             const std::vector<std::string>& command, const std::string& build_failure,
                             const std::vector<std::string>& visible) {
    learner_result result;
    std::string& report = result.report;
    const auto say = [&](std::string_view text) { report += text; };
    const std::string& program = o.program;
    if (!build_failure.empty()) {
        result.verdict = "não compila";
        result.first_wrong = "não compila: " + first_error(build_failure);
        say("valores-compara " + program + ": ERRADO: não compila\n" + shown_whole(by_names(build_failure), "    "));
        return result;
    }
    setup learner;
    learner.command = command;
    learner.terminal = o.terminal && terminals();
    learner.limit.time = std::chrono::milliseconds(static_cast<long long>(std::ceil(o.time * 1000)));
    // Within what a size holds where it has 32 bits.
    learner.limit.memory = static_cast<std::size_t>(std::min<unsigned long long>(o.memory_mib, SIZE_MAX >> 20)) << 20;
    learner.limit.output = static_cast<std::size_t>(o.output_kib) << 10;
    // At a terminal Python's input() writes its question to standard error, which
    // a person sees there: for Python, standard error is on the terminal too.
    const std::string interpreter = base_name(command[0]);
    learner.errors_on_terminal = interpreter.starts_with("python");
    // java Main finds Main.class in the folder it is started from, which is the
    // caller's, not the run's.
    std::error_code error;
    const std::string here = as_text(std::filesystem::current_path(error));
    if (interpreter == "java" && !std::getenv("CLASSPATH")) learner.environment.push_back("CLASSPATH=" + here);
    setup reference = learner;
    reference.command = {reference_folder + "/" + program};
    reference.errors_on_terminal = false;
    reference.environment.clear();
    if (o.isolate) learner.jail = in_path("bwrap");
    // Where bubblewrap may not make its namespaces (in some containers and build
    // roots), it is said, and the learner runs without it.
    bool refused = false;
    if (!learner.jail.empty()) {
        setup probe;
        probe.terminal = false;
        probe.command = {learner.jail, "--ro-bind", "/", "/", "--unshare-user", "--unshare-pid", "--unshare-net", "true"};
        const outcome tried = run(probe);
        if ((result.stopped_by = tried.stopped_by) != 0) return result;
        if (tried.end != ending::exited || tried.status != 0) learner.jail.clear(), refused = true;
    }
    learner.visible = visible;
    if (!here.empty()) learner.visible.push_back(here);
    // This tool waits for the learner inside the jail, to tell its exit status from
    // a signal: its own folder is seen there too.
    if (const std::string tools = as_text(std::filesystem::canonical(as_path(reference_folder), error));
        !learner.jail.empty() && !tools.empty()) {
        learner.waiter = tools + "/valores-compara";
        learner.visible.push_back(tools);
    }
    // The command's own files, wherever they are (a fresh /tmp hides a program
    // that stands there), and its program found on PATH.
    // A bind's ends are real paths: bubblewrap mounts on no symbolic link.
    std::vector<std::string> own(command.begin(), command.end());
    if (command[0].find('/') == std::string::npos) own.push_back(in_path(command[0]));
    for (const std::string& part : own)
        if (part.starts_with("/") && std::filesystem::exists(as_path(part), error))
            learner.visible.push_back(as_text(std::filesystem::canonical(as_path(part), error)));
    result.jailed = !learner.jail.empty();
    // Inside a jail, a command that cannot start would look like a program that
    // printed nothing: it is looked for first.
    if (const int why = startable(command[0])) {
        result.error = "não foi possível iniciar " + command[0] + ": " + std::strerror(why);
        return result;
    }

    // Where opening a site cannot be caught, a learner may leave those cases out.
    const auto left_out_case = [&](const test_case& c) { return c.site && !o.sites; };
    std::vector<test_case> cases = fixed_cases(program);
    std::size_t left_out = std::erase_if(cases, left_out_case);
    const std::size_t fixed = cases.size();
    for (auto& c : random_cases(program, static_cast<int>(o.cases), o.seed))
        if (left_out_case(c)) ++left_out;
        else cases.push_back(c);

    // Two lines, each within 80 columns: the cases, then how the learner runs.
    say("valores-compara " + program + ": " + std::to_string(cases.size()) + " casos, " +
        std::to_string(cases.size() - fixed) + " deles ao acaso (--semente " + std::to_string(o.seed) + ")\n");
    say(std::string(learner.terminal ? "num pseudo-terminal, cada linha quando o programa a pede"
                    : o.terminal     ? "a entrada de uma vez, num tubo (não há pseudo-terminais)"
                                     : "a entrada de uma vez, num tubo (--de-uma-vez)") +
        (result.jailed ? "; isolado com bubblewrap\n" : "; sem isolamento\n"));
    if (refused) say("o bubblewrap não pode isolar aqui: o programa corre sem ele\n");
    if (left_out)
        say(std::to_string(left_out) + (left_out == 1 ? " caso que abre um site ficou de fora" : " casos que abrem um site ficaram de fora") + " (--sem-sites)\n");
    if (learner.errors_on_terminal && calls_input(command))
        say("o python mostra o pedido do input() na saída de erros, que aqui vai para o ecrã\n");
    std::size_t right = 0;
    bool shell = false;
    std::string first;
    std::vector<std::string> kinds;
    std::map<std::string, std::vector<std::size_t>> cases_of;
    std::size_t cut = 0;
    std::string not_run;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        // A program that does not end keeps the reader waiting the whole limit at
        // each case: three such cases say it.
        if (cut == 3) {
            not_run = "os casos " + std::to_string(n + 1) + " a " + std::to_string(cases.size()) +
                      " não foram corridos: 3 casos já não terminaram no tempo dado\n";
            break;
        }
        const test_case& c = cases[n];
        reference.input = learner.input = c.input;
        reference.folder_there = learner.folder_there = c.folder_there;
        const outcome ref = run(reference);
        if ((result.stopped_by = ref.stopped_by) != 0) return result;
        if (ref.end == ending::not_started) {
            result.error = ref.no_folder ? "não foi possível fazer a pasta de trabalho: " + std::string(std::strerror(ref.start_error))
                                         : "não foi possível correr a referência: " + std::string(std::strerror(ref.start_error));
            return result;
        }
        if (ref.end != ending::exited) {
            result.error = "o programa de referência " + reference.command[0] + " não correu no caso \"" + c.name + "\"";
            return result;
        }
        const outcome got = run(learner);
        if ((result.stopped_by = got.stopped_by) != 0) return result;
        // The free values' other choices matter only to an output that is not
        // the reference's own.
        expected want{ref, {}};
        for (std::size_t a = 0; got.out != ref.out && a < c.alternatives.size(); ++a) {
            setup other = reference;
            other.terminal = false;
            other.input = c.alternatives[a];
            want.alternatives.push_back(run(other).out);
        }
        if ((result.stopped_by = stop_signal()) != 0) return result;
        if (got.end == ending::not_started) {
            result.error = (got.no_folder ? "não foi possível fazer a pasta de trabalho: "
                                          : "não foi possível iniciar " + command[0] + ": ") +
                           std::string(std::strerror(got.start_error));
            return result;
        }
        if (n == 0 && program == "launcher" && o.sites && !got.openers_seen)
            say("aqui o start da cmd abre o navegador sem passar pelo PATH, e não se vê: nos casos das opções 1 e 2 "
                "julgam-se só a saída e a pasta\n");
        if (n == 0 && !got.seen.empty() && is_shell(got.seen[0])) {
            shell = true;
            say("o programa é um script da shell: os comandos que corre não são julgados como outros programas\n");
        }
        const verdict v = judge(program, c, want, got, shell);
        result.cases.push_back({c.name, c.input, v.right, v.why, {}});
        if (v.right) {
            ++right;
            continue;
        }
        if (result.first_wrong.empty()) {
            result.verdict = kind_of(got);
            result.first_wrong = "caso " + std::to_string(n + 1) + " (" + c.name + "): " + v.why;
        }
        cut += got.end == ending::timed_out ? 1 : 0;
        if (!cases_of.count(v.why)) kinds.push_back(v.why);
        cases_of[v.why].push_back(n + 1);
        result.cases.back().detail = wrong_case(o, c, want, got, v);
        if (first.empty())
            first = "\nPrimeiro caso errado, o caso " + std::to_string(n + 1) + " (" + c.name + "):\n" +
                    result.cases.back().detail;
    }
    for (const std::string& why : kinds) {
        const std::vector<std::size_t>& numbers = cases_of[why];
        say(numbers.size() == 1 ? "ERRADO no caso " + numbers_of(numbers) + ": " + why + "\n"
                                : "ERRADO em " + std::to_string(numbers.size()) + " casos (" + numbers_of(numbers) +
                                      "): " + why + "\n");
    }
    say(not_run);
    say(first);
    say("\n" + std::to_string(right) + " de " + std::to_string(cases.size()) + " casos certos\n");
    result.right = right;
    result.total = cases.size();
    // However long a program's output, the report stays short.
    constexpr std::size_t most = 64 << 10;
    if (report.size() > most) {
        const std::size_t tail = report.rfind("\n\n");
        report = std::string(whole_characters(report, most - 200)) + "\n[… o relatório foi cortado aqui]" +
                 (tail == report.npos ? "\n" : report.substr(tail));
    }
    return result;
}

}  // namespace compara
