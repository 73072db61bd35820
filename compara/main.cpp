// valores-compara: runs a learner's own version of one of the five programs and
// the reference on the same cases, as a person at a terminal would, judges the
// learner's standard output, its waits for input and its exit status by what the
// programs' rules fix and what they leave free, and reports every kind of fault
// once, with its cases, and the first wrong case in full.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "judge.hpp"
#include "locale.hpp"
#include "processes.hpp"
#include "report.hpp"
#include "run.hpp"

namespace {

constexpr std::string_view usage =
    "Uso: valores-compara [OPCAO...] PROGRAMA COMANDO [ARGUMENTO...]\n"
    "Corre o COMANDO, a versão de PROGRAMA (evenodd, overten, stockval, launcher ou\n"
    "repeats) feita por si, e o programa de referência nos mesmos casos, como uma\n"
    "pessoa num terminal: cada linha da entrada e escrita quando o programa espera\n"
    "por ela. Mostra cada tipo de erro com os seus casos, e o primeiro caso errado.\n\n"
    "  --casos N     casos ao acaso, alem dos fixos (20)\n"
    "  --semente N   a semente dos casos ao acaso, para repetir uma comparacao\n"
    "  --tempo S     segundos que cada execução pode durar, com decimais (2)\n"
    "  --de-uma-vez  a entrada toda de uma vez num tubo, sem pseudo-terminal\n"
    "  -h, --help    mostra esta ajuda e termina\n"
    "  -v, --version mostra a versão e termina\n"
    "Estado: 0 com todos os casos certos, 1 com algum errado, 2 quando o comando não\n"
    "pode ser iniciado ou os argumentos estao errados. Mais em: man valores-compara\n";

// The tool's own words are Portuguese with its accents, in UTF-8, and plain ASCII
// where the terminal's character set is not UTF-8.
std::string for_reader(std::string_view text) {
    static const bool utf8 = compara::utf8_locale();
    return utf8 ? std::string(text) : compara::plain(text);
}

int fail(std::string_view why) {
    const std::string line = for_reader("valores-compara: " + std::string(why) + "\n");
    std::fputs(line.c_str(), stderr);
    return 2;
}

// A whole number from an option's value; false when it is none or out of range.
bool number(const char* text, unsigned long long high, unsigned long long& value) {
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value <= high;
}

bool seconds(const char* text, double& value) {
    if (!text || ((*text < '0' || *text > '9') && *text != '.')) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *end == '\0' && std::isfinite(value) && value > 0 && value <= 3600;
}

// The report, written once at the end, and checked: a full disk is an error.
int written(const std::string& text, int status) {
    const std::string report = for_reader(text);
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0 ||
        std::ferror(stdout))
        return fail(std::string("erro ao escrever o relatório: ") + std::strerror(errno));
    return status;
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

struct options {
    unsigned long long cases = 20, seed = std::random_device{}();
    double time = 2;
    bool terminal = true;
    int first = 0;  // the index of PROGRAMA in argv
};

// The options, with -h and -v for --help and --version, --casos=5 for --casos 5,
// and -- to end them. Returns -1 to go on, else the status to end with.
int read_options(int argc, char** argv, options& o, std::string& report) {
    int k = 1;
    for (; k < argc; ++k) {
        std::string_view arg = argv[k];
        if (arg == "--") {
            ++k;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "-h" || arg == "--help") return report += usage, written(report, 0);
        if (arg == "-v" || arg == "--version")
            return report += "valores-compara (valores) " VALORES_VERSION "\n", written(report, 0);
        if (arg == "--de-uma-vez") {
            o.terminal = false;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name(arg.substr(0, equals));
        const char* value = equals != arg.npos ? argv[k] + equals + 1 : k + 1 < argc ? argv[++k] : nullptr;
        bool good = false;
        if (name == "--casos") good = number(value, 100000, o.cases);
        else if (name == "--semente") good = number(value, ~0ull, o.seed);
        else if (name == "--tempo") good = seconds(value, o.time);
        else return fail("opção desconhecida: " + name + " (veja --help)");
        if (!good)
            return fail("a opção " + name + (name == "--tempo" ? " precisa de um número de segundos maior que 0"
                                                               : " precisa de um número inteiro válido"));
    }
    o.first = k;
    return -1;
}

bool is_shell(std::string_view line) {
    const std::string first = base_name(line.substr(0, line.find(' ')));
    for (std::string_view shell : {"sh", "bash", "dash", "zsh", "ksh", "mksh", "busybox", "ash"})
        if (first == shell) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) try {
    std::string report;
    const auto say = [&](std::string_view text) { report += text; };
    options o;
    if (const int status = read_options(argc, argv, o, report); status >= 0) return status;
    const int k = o.first;
    if (argc - k < 2) return fail("faltam o PROGRAMA e o COMANDO (veja --help)");
    const std::string program = argv[k];
    if (!compara::known_program(program))
        return fail("não conheço o programa " + program + ": evenodd, overten, stockval, launcher ou repeats");
    // Each run is in a folder of its own: a command or an argument that names a
    // file here, such as ./a.out or meu_evenodd.py, is given that file's full path.
    std::vector<std::string> command(argv + k + 1, argv + argc);
    for (std::size_t a = 0; a < command.size(); ++a) command[a] = compara::here(command[a], a == 0);
    compara::keep_orphans();

    compara::setup learner;
    learner.command = command;
    learner.terminal = o.terminal;
    learner.limit.time = std::chrono::milliseconds(static_cast<long long>(std::ceil(o.time * 1000)));
    // At a terminal Python's input() writes its question to standard error, which
    // a person sees there: for Python, standard error is on the terminal too.
    const std::string interpreter = base_name(command[0]);
    learner.errors_on_terminal = interpreter.starts_with("python");
    // java Main finds Main.class in the folder it is started from, which is the
    // caller's, not the run's.
    std::error_code error;
    if (interpreter == "java" && !std::getenv("CLASSPATH"))
        learner.environment.push_back("CLASSPATH=" + std::filesystem::current_path(error).string());
    compara::setup reference = learner;
    reference.command = {compara::own_folder(argv[0]) + "/" + program};
    reference.errors_on_terminal = false;
    reference.environment.clear();

    std::vector<compara::test_case> cases = compara::fixed_cases(program);
    const std::size_t fixed = cases.size();
    for (auto& c : compara::random_cases(program, static_cast<int>(o.cases), o.seed)) cases.push_back(c);

    say("valores-compara " + program + ": " + std::to_string(cases.size()) + " casos, " + std::to_string(fixed) +
        " fixos e " + std::to_string(cases.size() - fixed) + " ao acaso (--semente " + std::to_string(o.seed) + ")\n");
    say(o.terminal ? "modo: num pseudo-terminal, cada linha escrita só quando o programa espera por ela\n"
                   : "modo: a entrada toda de uma vez, num tubo (--de-uma-vez)\n");
    if (learner.errors_on_terminal)
        say("o python escreve o pedido do input() na saída de erros: aqui ela fica no terminal\n");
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
        const compara::test_case& c = cases[n];
        reference.input = learner.input = c.input;
        reference.folder_there = learner.folder_there = c.folder_there;
        const compara::outcome ref = compara::run(reference);
        if (!ref.started) return fail(std::string("não foi possível correr a referência: ") + std::strerror(ref.start_error));
        if (ref.status < 0 || ref.signal)
            return fail("o programa de referência " + reference.command[0] + " não correu no caso \"" + c.name + "\"");
        compara::expected want{ref, {}};
        for (const std::string& alternative : c.alternatives) {
            compara::setup other = reference;
            other.terminal = false;
            other.input = alternative;
            want.alternatives.push_back(compara::run(other).out);
        }
        const compara::outcome got = compara::run(learner);
        if (!got.started) return fail("não foi possível iniciar " + command[0] + ": " + std::strerror(got.start_error));
        if (n == 0 && !got.seen.empty() && is_shell(got.seen[0])) {
            shell = true;
            say("o programa é um script da shell: os comandos que corre não são julgados como outros programas\n");
        }
        const compara::verdict v = compara::judge(program, c, want, got, shell);
        if (v.right) {
            ++right;
            continue;
        }
        cut += got.timed_out ? 1 : 0;
        if (!cases_of.count(v.why)) kinds.push_back(v.why);
        cases_of[v.why].push_back(n + 1);
        if (!first.empty()) continue;
        const std::string label = "caso " + std::to_string(n + 1) + " (" + c.name + ")";
        first = "\nPrimeiro caso errado, o " + label + ":\n  entrada:\n" + compara::shown(c.input, "    ");
        if (got.timed_out || got.too_much) {
            char limits[64];
            std::snprintf(limits, sizeof limits, " (%g s, %zu bytes)", o.time, learner.limit.output);
            first += "  " + v.why + limits;
            first += "; o que imprimiu até ali, no fim o pedido em que estava:\n";
            first += compara::around(got.out, got.out.size(), "    ");
        } else if (v.shown == compara::verdict::view::alone) {
            first += "  " + v.why + "\n";
        } else if (v.shown == compara::verdict::view::wait) {
            first += "  " + v.why + ", na " + compara::place(got.out, v.at) +
                     " da saída; o que tinha mostrado quando esperou:\n" + compara::around(got.out, v.at, "    ");
        } else if (!v.allowed.empty()) {
            first += "  " + v.why + ", na " + compara::place(got.out, v.at) + " da saída\n  permitido: ";
            first += v.allowed.size() > 1 && v.allowed.front() == '"' && v.allowed.back() == '"'
                         ? "\n" + compara::shown(v.allowed.substr(1, v.allowed.size() - 2), "    ")
                         : v.allowed + "\n";
            first += "  a saída da referência, um exemplo do que é permitido:\n" +
                     compara::around(ref.out, ref.out.size(), "    ") + "  veio:\n" +
                     compara::around(got.out, v.at, "    ");
        } else {
            std::size_t agree = 0;
            const std::string_view best = compara::closest(want, got.out, agree);
            const std::string shown_best = best.data() == ref.out.data() ? ref.out : compara::filled(best, got.out);
            first += "  " + v.why + ", na " + compara::place(got.out, v.at) + " da saída:\n" +
                     compara::compared(shown_best, got.out, v.at, "    ");
            if (best.data() != ref.out.data())
                first += "  (uma leitura que falha deixa o seu valor livre: qualquer número serve onde está N)\n";
        }
        if (got.signal || got.status != 0 || got.out.size() < ref.out.size()) {
            if (!got.err.empty())
                first += "  a saída de erros, no fim:\n" + compara::last_lines(got.err, 10, 2000, "    ");
        }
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
    return written(report, right == cases.size() ? 0 : 1);
} catch (const std::exception& e) {
    return fail(std::string("erro interno: ") + e.what());
}
