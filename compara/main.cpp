// valores-compara: runs a learner's own version of one of the five programs and
// the reference on the same cases, judges the learner's standard output and exit
// status by what the programs' rules fix and what they leave free, and reports
// every case that is not right, the first in full.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "judge.hpp"
#include "report.hpp"
#include "run.hpp"

namespace {

constexpr std::string_view usage =
    "Uso: valores-compara [--casos N] [--semente N] [--tempo S] PROGRAMA COMANDO [ARGUMENTO...]\n"
    "Corre o COMANDO, a versao de PROGRAMA (evenodd, overten, stockval, launcher ou\n"
    "repeats) feita por si, e o programa de referencia nos mesmos casos, e mostra o\n"
    "primeiro caso em que a saida ou o estado nao estao certos.\n\n"
    "  --casos N    casos ao acaso, alem dos fixos (20)\n"
    "  --semente N  a semente dos casos ao acaso, para repetir uma comparacao\n"
    "  --tempo S    segundos que cada execucao pode durar (2)\n"
    "  --help       mostra esta ajuda e termina\n"
    "  --version    mostra a versao e termina\n"
    "Estado: 0 com todos os casos certos, 1 com algum errado, 2 quando o comando nao\n"
    "pode ser iniciado ou os argumentos estao errados. Mais em: man valores-compara\n";

int fail(std::string_view why) {
    std::fprintf(stderr, "valores-compara: %.*s\n", static_cast<int>(why.size()), why.data());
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

// The report, written once at the end, and checked: a full disk is an error.
int written(const std::string& report, int status) {
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0 ||
        std::ferror(stdout))
        return fail(std::string("erro ao escrever o relatorio: ") + std::strerror(errno));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string report;
    const auto say = [&](std::string_view text) { report += text; };
    unsigned long long cases_wanted = 20, seed = std::random_device{}(), seconds = 2;
    int k = 1;
    for (; k < argc && argv[k][0] == '-' && argv[k][1] == '-'; k += 2) {
        const std::string_view option = argv[k];
        if (option == "--help") return say(usage), written(report, 0);
        if (option == "--version") return say("valores-compara (valores) " VALORES_VERSION "\n"), written(report, 0);
        unsigned long long* into = option == "--casos" ? &cases_wanted : option == "--semente" ? &seed
                                   : option == "--tempo" ? &seconds : nullptr;
        if (!into) return fail("opcao desconhecida: " + std::string(option) + " (veja --help)");
        const unsigned long long high = into == &seed ? ~0ull : into == &seconds ? 3600 : 100000;
        if (!number(k + 1 < argc ? argv[k + 1] : nullptr, high, *into) || (into == &seconds && *into == 0))
            return fail("a opcao " + std::string(option) + " precisa de um numero inteiro valido");
    }
    if (argc - k < 2) return fail("faltam o PROGRAMA e o COMANDO (veja --help)");
    const std::string program = argv[k];
    if (!compara::known_program(program))
        return fail("nao conheco o programa " + program + ": evenodd, overten, stockval, launcher ou repeats");
    // Each run is in a folder of its own: a command or an argument that names a
    // file here, such as ./a.out or meu_evenodd.py, is given that file's full path.
    std::vector<std::string> command(argv + k + 1, argv + argc);
    for (std::size_t a = 0; a < command.size(); ++a) command[a] = compara::here(command[a], a == 0);
    const std::vector<std::string> reference = {compara::own_folder(argv[0]) + "/" + program};

    std::vector<compara::test_case> cases = compara::fixed_cases(program);
    const std::size_t fixed = cases.size();
    for (auto& c : compara::random_cases(program, static_cast<int>(cases_wanted), seed)) cases.push_back(c);
    compara::limits limit;
    limit.time = std::chrono::seconds(seconds);

    say("valores-compara " + program + ": " + std::to_string(cases.size()) + " casos, " + std::to_string(fixed) +
        " fixos e " + std::to_string(cases.size() - fixed) + " ao acaso (--semente " + std::to_string(seed) + ")\n");
    std::size_t right = 0;
    std::string first;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const compara::test_case& c = cases[n];
        const compara::outcome ref = compara::run(reference, c.input, limit, c.folder_there);
        if (!ref.started || ref.status < 0)
            return fail("o programa de referencia " + reference[0] + " nao correu no caso \"" + c.name + "\"");
        const compara::outcome got = compara::run(command, c.input, limit, c.folder_there);
        if (!got.started) return fail("nao foi possivel iniciar " + command[0] + ": " + std::strerror(got.start_error));
        const compara::verdict v = compara::judge(program, c.input, ref, got);
        if (v.right) {
            ++right;
            continue;
        }
        const std::string label = "caso " + std::to_string(n + 1) + " (" + c.name + ")";
        say("ERRADO " + label + ": " + v.why + "\n");
        if (!first.empty()) continue;
        first = "\nPrimeiro caso errado, o " + label + ":\n  entrada:\n" + compara::shown(c.input, "    ");
        if (got.timed_out || got.too_much) {
            first += "  " + v.why + " (" + std::to_string(seconds) + " s, " + std::to_string(limit.output) +
                     " bytes); o que imprimiu ate ali, no fim o pedido em que estava:\n" +
                     compara::around(got.out, got.out.size(), "    ");
            continue;
        }
        first += "  primeira diferenca: byte " + std::to_string(v.at + 1) + " da saida (" + compara::place(got.out, v.at) +
                 "): " + v.why + "\n";
        if (!v.allowed.empty()) {
            first += "  permitido: " + v.allowed + "\n  a saida da referencia, um exemplo do que e permitido:\n" +
                     compara::around(ref.out, ref.out.size(), "    ");
        } else {
            first += "  esperado:\n" + compara::around(ref.out, v.at, "    ");
        }
        first += "  veio:\n" + compara::around(got.out, v.at, "    ");
    }
    say(first);
    say("\n" + std::to_string(right) + " de " + std::to_string(cases.size()) + " casos certos\n");
    return written(report, right == cases.size() ? 0 : 1);
}
