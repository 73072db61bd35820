// The page's checker: valores-compara's judge, cases and report in the page's
// worker, for a learner's Python program that the worker's Python runs. The report
// is the native tool's, with what a browser cannot judge said after its first lines.
#include <emscripten.h>

#include <charconv>
#include <string>
#include <string_view>

#include "options.hpp"
#include "report.hpp"
#include "session.hpp"

namespace {

EM_JS(void, page_report, (const char* text, int size), { Module.report(UTF8ToString(text, size)); });

// What the browser cannot judge, as the report's third line says it.
constexpr std::string_view browser_note =
    "no navegador: 5 s de relógio por caso; memória, disco e processos não medidos\n";

std::string with_note(std::string report) {
    std::size_t at = report.find('\n');
    if (at != report.npos) at = report.find('\n', at + 1);
    if (at != report.npos) report.insert(at + 1, browser_note);
    return report;
}

}  // namespace

// The status the native tool ends with: 0 with every case right, 1 with one wrong,
// 2 when the learner could not be judged. `file` is the learner's file in this
// module's file system, which the worker's Python has too, at the same path.
extern "C" EMSCRIPTEN_KEEPALIVE int valores_check(const char* program, const char* seed, const char* file) {
    compara::options o;
    o.program = program;
    o.isolate = false;
    const std::string_view digits(seed);
    std::from_chars(digits.data(), digits.data() + digits.size(), o.seed);
    const compara::learner_result r = compara::judge_learner(o, "", {}, {"python3", file}, "");
    if (!r.error.empty()) {
        const std::string said = "valores-compara: " + r.error + "\n";
        page_report(said.data(), static_cast<int>(said.size()));
        return 2;
    }
    const std::string report = compara::wrapped(with_note(r.report));
    page_report(report.data(), static_cast<int>(report.size()));
    return r.verdict == "certo" ? 0 : 1;
}
