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
    // The first character must be a digit because strtoull itself skips spaces and takes a sign:
    // "-1" would come back as a huge value. A null or empty text also stops here.
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    // Overflow shows only in errno, which strtoull never clears, so an old error would look like a
    // new one.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    // The end check refuses "10x". Both bounds are inclusive, and `value` is written even when the
    // answer is false.
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// A positive number with decimals, up to `most`.
bool decimal(const char* text, double most, double& value) {
    // Keeps out signs, spaces and the words "inf" and "nan", which strtod would take; ".5" passes.
    if (!text || ((*text < '0' || *text > '9') && *text != '.')) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    // "1e999" overflows to infinity and is refused here, as is "0".
    return *end == '\0' && std::isfinite(value) && value > 0 && value <= most;
}

// FORMATO:FICHEIRO, split at the first colon: a Windows path keeps its own.
bool result_file_of(const char* text, options& o) {
    // `text` is never null here: read_options refuses a missing value before it calls a setter.
    const std::string_view given = text;
    const std::size_t colon = given.find(':');
    // For "json:C:\notas.json" the colon is at 4, so the format is "json" and the file
    // "C:\notas.json". An empty file name is refused.
    if (colon == given.npos || colon + 1 == given.size() || !known_format(given.substr(0, colon))) return false;
    // Each use adds a file, where repeating another option replaces its value.
    o.results.push_back({std::string(given.substr(0, colon)), std::string(given.substr(colon + 1))});
    return true;
}

// These start with a space because read_options joins them straight after the option's name.
constexpr std::string_view whole_number = " precisa de um número inteiro válido";
constexpr std::string_view formats = " é texto, csv, json, junit, classroom, gradescope ou markdown";

// Each option: its name, whether a value follows it, what it sets, and what is
// said when its value is not one it takes.
struct option {
    std::string_view name;
    bool takes_value;
    // Returns false to refuse the value; `value` is null for an option that takes none.
    bool (*set)(options& o, const char* value);
    std::string_view needs = whole_number;
};

// The lambdas capture nothing, so each converts to a plain function pointer. A setter may store a
// value before refusing it, as --formato does, so the options are not to be used after an error.
constexpr option table[] = {
    {"--casos", true, [](options& o, const char* v) { return number(v, 0, 100000, o.cases); }},
    {"--semente", true, [](options& o, const char* v) { return number(v, 0, ~0ull, o.seed); }},
    {"--tempo", true, [](options& o, const char* v) { return decimal(v, 3600, o.time); },
     " precisa de um número de segundos maior que 0"},
    {"--memoria", true, [](options& o, const char* v) { return number(v, 1, 1 << 20, o.memory_mib); }},
    {"--saida", true, [](options& o, const char* v) { return number(v, 1, 1 << 20, o.output_kib); }},
    {"--disco", true, [](options& o, const char* v) { return number(v, 1, 1 << 20, o.disk_mib); }},
    {"-j", true, [](options& o, const char* v) { return number(v, 1, 1024, o.jobs); }},
    {"--turma", true, [](options& o, const char* v) { return o.class_folder = v, true; }, " precisa de um valor"},
    {"--nome", true, [](options& o, const char* v) { return o.name = v, true; }, " precisa de um valor"},
    {"--formato", true, [](options& o, const char* v) { return known_format(o.format = v); }, formats},
    {"--resultado", true, [](options& o, const char* v) { return result_file_of(v, o); },
     " precisa de FORMATO:FICHEIRO, e o formato é texto, csv, json, junit, classroom, gradescope ou markdown"},
    {"--pontos", true, [](options& o, const char* v) { return decimal(v, 1e6, o.points); },
     " precisa de um número maior que 0"},
    {"--de-uma-vez", false, [](options& o, const char*) { return o.terminal = false, true; }},
    {"--sem-isolamento", false, [](options& o, const char*) { return o.isolate = false, true; }},
    {"--sem-sites", false, [](options& o, const char*) { return o.sites = false, true; }},
};

// The option `arg` names, given whole or as NAME=VALUE; null for none.
const option* named(std::string_view arg) {
    // "-j=4" matches but "-j4" does not, and a flag followed by "=" matches nothing.
    for (const option& o : table)
        if (arg == o.name || (o.takes_value && arg.starts_with(o.name) && arg.substr(o.name.size()).starts_with("=")))
            return &o;
    return nullptr;
}

}  // namespace

bool known_format(std::string_view format) {
    for (std::string_view known : {"texto", "csv", "json", "junit", "classroom", "gradescope", "markdown"})
        if (format == known) return true;
    return false;
}

// Empty means go on with `o`; otherwise it is the exit status: 0 with the text to print in `said`,
// or 2 with the reason in `error`.
std::optional<int> read_options(int argc, char** argv, options& o, std::string& said, std::string& error) {
    // Drawn before the loop, so that --semente replaces it.
    o.seed = std::random_device{}();
    int k = 1;
    for (; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--") {
            ++k;
            break;
        }
        // The first word that is no option ends them, so the command's own dashes are never read
        // as this tool's.
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "-h" || arg == "--help") return said = usage, 0;
        if (arg == "-v" || arg == "--version") return said = "valores-compara (valores) " VALORES_VERSION "\n", 0;
        const option* given = named(arg);
        if (!given) return error = "opção desconhecida: " + std::string(arg.substr(0, arg.find('='))) + " (veja --help)", 2;
        const char* value = nullptr;
        // For "--casos=5" the value starts at 7 + 1, past the "="; for "--casos 5" it is the next
        // word, which `++k` consumes. As the last word, "--casos" gives null.
        if (given->takes_value)
            value = arg.size() > given->name.size() ? argv[k] + given->name.size() + 1 : k + 1 < argc ? argv[++k] : nullptr;
        if ((given->takes_value && !value) || !given->set(o, value))
            return error = "a opção " + std::string(given->name) + std::string(given->needs), 2;
    }
    // A class run takes the program alone, without a command.
    const int needed = o.class_folder.empty() ? 2 : 1;
    if (argc - k < needed)
        return error = o.class_folder.empty() ? "faltam o PROGRAMA e o COMANDO (veja --help)"
                                              : "falta o PROGRAMA (veja --help)",
               2;
    o.program = argv[k];
    if (!known_program(o.program))
        return error = "não conheço o programa " + o.program + ": evenodd, overten, stockval, launcher ou repeats", 2;
    if (!o.class_folder.empty() && argc - k > 1) return error = "com --turma, só o PROGRAMA (veja --help)", 2;
    // The engines' formats and marks are one learner's: a class is a table.
    if (!o.class_folder.empty() && (!o.results.empty() || o.points > 0 || o.format == "classroom" ||
                                    o.format == "gradescope" || o.format == "markdown"))
        return error = "--resultado, --pontos e os formatos classroom, gradescope e markdown são para um aluno só", 2;
    // Taken as they stand, dashes included; empty for a class.
    o.command.assign(argv + k + 1, argv + argc);
    return std::nullopt;
}

}  // namespace compara
