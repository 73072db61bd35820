// A run in the web page's checker, where there are no processes. A reference
// program runs in this module, its reads and writes going to a terminal that the
// page's worker keeps in memory; the learner's Python program runs in the worker's
// Python, on a terminal of the same kind. Each comes back as a native run's outcome,
// so that the same judge reads it.
#include "run.hpp"

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "entry/entry.hpp"

int evenodd_main(int argc, char** argv);
int overten_main(int argc, char** argv);
int stockval_main(int argc, char** argv);
int launcher_main(int argc, char** argv);
int repeats_main(int argc, char** argv);

namespace {

// The worker's terminal for the next run: its input, handed a line at each wait
// where `terminal`, or all at once. The programs' own platform reads and writes it.
EM_JS(void, page_terminal, (const char* input, int size, int terminal, int errors_shown, int folder_there, int most), {
    let text = "";
    for (let at = input; at < input + size; at += 8192)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(at, Math.min(at + 8192, input + size)));
    Module.startTerminal({text, byLine: terminal !== 0, errorsShown: errors_shown !== 0,
                          folderThere: folder_there !== 0, most});
});

// The last run's outcome, as the worker encodes it, in memory this side frees.
EM_JS(char*, page_outcome, (int learner, int* size), {
    const text = learner ? Module.runLearner() : Module.referenceOutcome();
    const bytes = _malloc(text.length + 1);
    for (let k = 0; k < text.length; ++k) HEAPU8[bytes + k] = text.charCodeAt(k);
    HEAP32[size >> 2] = text.length;
    return bytes;
});

struct reference_program {
    std::string_view name;
    int (*main)(int argc, char** argv);
};

constexpr reference_program references[] = {{"evenodd", evenodd_main},
                                            {"overten", overten_main},
                                            {"stockval", stockval_main},
                                            {"launcher", launcher_main},
                                            {"repeats", repeats_main}};

// The worker's encoding: fields one after another, each its length, ':' and its bytes.
class fields {
public:
    explicit fields(std::string_view text) : text_(text) {}
    std::string_view next() {
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), size);
        const std::size_t at = static_cast<std::size_t>(end - text_.data()) + 1;
        if (error != std::errc() || at > text_.size() || size > text_.size() - at) return text_ = {};
        const std::string_view field = text_.substr(at, size);
        text_.remove_prefix(at + size);
        return field;
    }
    long long number() {
        const std::string_view field = next();
        long long n = 0;
        std::from_chars(field.data(), field.data() + field.size(), n);
        return n;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> all;
        for (std::string_view field = next(); !field.empty();) {
            const std::size_t end = field.find('\n');
            all.emplace_back(field.substr(0, end));
            field.remove_prefix(end == field.npos ? field.size() : end + 1);
        }
        return all;
    }

private:
    std::string_view text_;
};

compara::ending ending_named(std::string_view name) {
    if (name == "timed_out") return compara::ending::timed_out;
    if (name == "too_much_output") return compara::ending::too_much_output;
    if (name == "signalled") return compara::ending::signalled;
    return compara::ending::exited;
}

compara::outcome page_run(bool learner) {
    int size = 0;
    const std::unique_ptr<char, decltype(&std::free)> text(page_outcome(learner ? 1 : 0, &size), &std::free);
    fields in(std::string_view(text.get(), static_cast<std::size_t>(size)));
    compara::outcome got;
    got.end = ending_named(in.next());
    got.status = static_cast<int>(in.number());
    got.time_allowed = std::chrono::milliseconds(in.number());
    if (got.end == compara::ending::timed_out) got.clock = compara::time_limit::wall_clock;
    if (got.end == compara::ending::signalled) got.signal = std::exchange(got.status, -1);
    got.out = in.next();
    got.err = in.next();
    for (const std::string& at : in.lines()) got.waits.push_back(static_cast<std::size_t>(std::stoull(at)));
    got.lines = static_cast<std::size_t>(in.number());
    got.folder_made = in.number() != 0;
    got.folder_mode = static_cast<unsigned>(in.number());
    got.opened = in.lines();
    got.seen = in.lines();
    compara::keep_end(got.err);
    return got;
}

}  // namespace

namespace compara {

outcome run(const setup& how) {
    const auto flag = [](bool yes) { return yes ? 1 : 0; };
    page_terminal(how.input.data(), static_cast<int>(how.input.size()), flag(how.terminal),
                  flag(how.terminal && how.errors_on_terminal), flag(how.folder_there),
                  static_cast<int>(std::min<std::size_t>(how.limit.output, 1 << 30)));
    const std::string_view command = how.command.at(0);
    for (const reference_program& program : references) {
        if (how.command.size() != 1 || command.substr(command.rfind('/') + 1) != program.name) continue;
        std::string name(program.name);
        char* arguments[] = {name.data(), nullptr};
        entry::fresh_streams();
        const int status = program.main(1, arguments);
        outcome got = page_run(false);
        got.status = status;
        return got;
    }
    return page_run(true);
}

// No waiter: nothing runs in a jail here.
bool waiter(int, char**, int&) { return false; }

}  // namespace compara
