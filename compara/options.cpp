// Reading the command line into the options, the program and the command.
#include "options.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>

#include "cases.hpp"

namespace compara {
namespace {

// A whole number from an option's value; false when it is none or out of range.
bool number(const char* text, unsigned long long low, unsigned long long high, unsigned long long& value) {
    // strtoull by itself skips blanks and takes a sign, turning -1 into a huge number, so the
    // first character must be a digit. Null, from an option with no value after it, is refused
    // here too.
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    // Overflow shows only in errno: strtoull then returns the largest value, which the upper limit
    // of --semente would let through.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool seconds(const char* text, double& value) {
    // A leading point lets .5 through, while signs, inf and nan are refused. A lone point passes
    // here but fails below, since strtod then leaves end at the point.
    if (!text || ((*text < '0' || *text > '9') && *text != '.')) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *end == '\0' && std::isfinite(value) && value > 0 && value <= 3600;
}

}  // namespace

std::optional<int> read_options(int argc, char** argv, options& o, std::string& said, std::string& error) {
    // Drawn before the options are read, so that --semente can replace it.
    o.seed = std::random_device{}();
    int k = 1;
    for (; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--") {
            ++k;
            break;
        }
        // The first word that is no option ends the reading, a lone dash included, so that options
        // further on stay with the learner's command.
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "-h" || arg == "--help") return said = usage, 0;
        if (arg == "-v" || arg == "--version") return said = "valores-compara (valores) " VALORES_VERSION "\n", 0;
        // These three take no value. The nested choice picks the field itself, so the assignment
        // turns off just that one.
        if (arg == "--de-uma-vez" || arg == "--sem-isolamento" || arg == "--sem-sites") {
            (arg == "--de-uma-vez" ? o.terminal : arg == "--sem-sites" ? o.sites : o.isolate) = false;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name(arg.substr(0, equals));
        // --casos=5 has its value in the same word; --casos 5 takes the next one, and ++k keeps
        // the loop from reading it again as an option. With no word left the value is null.
        const char* value = equals != arg.npos ? argv[k] + equals + 1 : k + 1 < argc ? argv[++k] : nullptr;
        bool good = value != nullptr;
        if (name == "--casos") good = number(value, 0, 100000, o.cases);
        else if (name == "--semente") good = number(value, 0, ~0ull, o.seed);
        else if (name == "--tempo") good = seconds(value, o.time);
        else if (name == "--memoria") good = number(value, 1, 1 << 20, o.memory_mib);
        else if (name == "--saida") good = number(value, 1, 1 << 20, o.output_kib);
        else if (name == "-j") good = number(value, 1, 1024, o.jobs);
        else if (name == "--turma" && good) o.class_folder = value;
        else if (name == "--nome" && good) o.name = value;
        else if (name == "--formato" && good) {
            o.format = value;
            good = o.format == "texto" || o.format == "csv" || o.format == "json" || o.format == "junit";
        } else if (name != "--turma" && name != "--nome") {
            return error = "opção desconhecida: " + name + " (veja --help)", 2;
        }
        if (!good)
            return error = "a opção " + name +
                           (name == "--tempo"     ? " precisa de um número de segundos maior que 0"
                            : name == "--formato" ? " é texto, csv, json ou junit"
                            : name == "--turma" || name == "--nome" ? " precisa de um valor"
                                                                    : " precisa de um número inteiro válido"),
                   2;
    }
    const int needed = o.class_folder.empty() ? 2 : 1;
    if (argc - k < needed)
        return error = o.class_folder.empty() ? "faltam o PROGRAMA e o COMANDO (veja --help)"
                                              : "falta o PROGRAMA (veja --help)",
               2;
    o.program = argv[k];
    if (!known_program(o.program))
        return error = "não conheço o programa " + o.program + ": evenodd, overten, stockval, launcher ou repeats", 2;
    if (!o.class_folder.empty() && argc - k > 1) return error = "com --turma, só o PROGRAMA (veja --help)", 2;
    // With --turma this leaves the command empty, as the check above lets no word follow the
    // program.
    o.command.assign(argv + k + 1, argv + argc);
    return std::nullopt;
}

}  // namespace compara
