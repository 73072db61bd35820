// valores-compara: runs a learner's own version of one of the five programs and
// the reference on the same cases, as a person at a terminal would, each run in
// a jail of its own, judges the learner's standard output, its waits for input
// and its exit status by what the programs' rules fix and what they leave free,
// and reports each kind of fault once, with its cases, and the first wrong case
// in full; or judges a whole class at once.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jail.hpp"
#include "locale.hpp"
#include "options.hpp"
#include "paths.hpp"
#include "processes.hpp"
#include "scratch.hpp"
#include "report.hpp"
#include "results.hpp"
#include "run.hpp"
#include "system.hpp"
#include "session.hpp"
#include "source.hpp"
#include "turma.hpp"

namespace {

// The tool's own words are Portuguese with its accents, in UTF-8, and plain ASCII
// where the terminal's character set is not UTF-8.
std::string for_reader(std::string_view text) {
    return compara::utf8_locale() ? std::string(text) : compara::plain(text);
}

int fail(std::string_view why) {
    compara::put(stderr, for_reader("valores-compara: " + std::string(why) + "\n"));
    return 2;
}

// The results, written once at the end, and checked: a full disk is an error.
int written(const std::string& text, int status) {
    if (!compara::put(stdout, text))
        return fail(std::string("erro ao escrever o relatório: ") + std::strerror(errno));
    return status;
}

// Each --resultado file, written whole or not at all; the first that could not be
// written, with why.
std::string write_results(const compara::options& o, const std::function<std::string(std::string_view)>& text) {
    for (const compara::result_file& f : o.results) {
        const std::string bytes = text(f.format);
        if (bytes.empty()) continue;
        std::ofstream file(compara::as_path(f.file), std::ios::binary | std::ios::trunc);
        if (!(file << bytes) || !file.flush())
            return "não foi possível escrever " + f.file + ": " + std::strerror(errno);
    }
    return {};
}

// The tool could not judge: where the engines' formats were asked for, they say
// so too, for the engine to show.
int could_not_judge(const compara::options& o, std::string_view why) {
    write_results(o, [&](std::string_view format) { return compara::error_result(format, o, why); });
    if (o.format == "classroom" || o.format == "gradescope") compara::put(stdout, compara::error_result(o.format, o, why));
    return fail(why);
}

// Why the first file that the caller named is not there, or empty: the program
// itself, or a source or script, alone or as an argument. Its absence is the
// caller's mistake, not the learner's.
std::string missing(const std::vector<std::string>& typed, const std::vector<std::string>& command) {
    std::error_code error;
    for (std::size_t a = 0; a < command.size(); ++a) {
        const bool source = compara::is_source(command[a]);
        const bool absent = source ? !std::filesystem::is_regular_file(compara::as_path(command[a]), error)
                                   : a == 0 && compara::startable(command[a]) == ENOENT;
        if (!absent) continue;
        const std::string& name = typed[a];
        if (compara::as_path(name).has_parent_path()) return "não há nenhum ficheiro " + name;
        return "não há nenhum ficheiro " + name + " nesta pasta" + (source ? "" : ", nem no PATH");
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) try {
    // Inside a jail, the tool started again to wait for the learner's program.
    if (int status = 0; compara::waiter(argc, argv, status)) return status;
    // Ctrl-C, SIGTERM and SIGHUP end the running learner and its folder first.
    compara::hold_stop_signals();
    compara::keep_orphans();
    compara::guard_self();
    // What a run of the tool that was killed left behind.
    compara::remove_left_folders();
    std::vector<std::string> args = compara::arguments(argc, argv);
    std::vector<char*> arg_list;
    for (std::string& a : args) arg_list.push_back(a.data());
    arg_list.push_back(nullptr);
    compara::options o;
    std::string said, error;
    if (const auto status = compara::read_options(static_cast<int>(args.size()), arg_list.data(), o, said, error))
        return error.empty() ? written(for_reader(said), *status) : fail(error);
    const std::string tools = compara::own_folder(argv[0]);

    if (!o.class_folder.empty()) {
        std::string out;
        const int status = compara::judge_class(o, tools + "/valores-compara", out, error);
        if (!error.empty()) return fail(error);
        if (status >= 128) return status;
        return written(o.format == "texto" ? for_reader(out) : out, status);
    }

    // Each run is in a folder of its own: a command or an argument that names a
    // file here, such as a.out, meu_evenodd.c or meu.py, is given that file's full path.
    std::vector<std::string> command = o.command;
    for (std::size_t a = 0; a < command.size(); ++a) command[a] = compara::here(command[a], a == 0);
    if (const std::string why = missing(o.command, command); !why.empty()) return could_not_judge(o, why);
    const compara::jail_use jail = compara::find_jail(o.isolate);
    if (jail.made == compara::isolation::stopped) return 128 + compara::stop_signal();
    // A source file is built first, in the same jail, in a folder that the build owns.
    std::unique_ptr<compara::build> built;
    if (command.size() == 1 && compara::is_source(command[0])) {
        built = std::make_unique<compara::build>(command[0], jail);
        command = built->command();
        // A stop during the compile is no verdict on the learner's source.
        if (const int stop = compara::stop_signal()) return 128 + stop;
    }
    compara::learner_result r =
        compara::judge_learner(o, tools, jail, command, built ? built->failure() : std::string());
    if (r.stopped_by) return 128 + r.stopped_by;
    if (!r.error.empty()) return could_not_judge(o, r.error);
    const int status = r.verdict == "certo" ? 0 : 1;
    if (const std::string why = write_results(o, [&](std::string_view format) { return compara::in_format(format, o, r); });
        !why.empty())
        return fail(why);
    if (o.format != "texto") return written(compara::in_format(o.format, o, r), status);
    return written(compara::wrapped(for_reader(r.report)), status);
} catch (const std::exception& e) {
    return fail(std::string("erro interno: ") + e.what());
}
