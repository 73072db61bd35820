/*
 * Runs the built programs as separate processes and compares their standard output, standard error
 * and exit status with what is expected. One suite takes its cases from sessions(), one test for
 * each entry; the other test passes arguments and compares the output with a fixed text or with a
 * run without arguments. Expected texts written with "\n" go through native_lines, because
 * captured output keeps the platform's line ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "run.hpp"
#include "sessions.hpp"

// GoogleTest finds this through the namespace of session, so it stays outside the unnamed one.
void PrintTo(const session& s, std::ostream* os) { *os << s.name; }

namespace {

class programs : public testing::TestWithParam<session> {};

TEST_P(programs, print_exactly_what_the_session_gives) {
    const session& s = GetParam();
    const run_result r = run(s.program, s.input);
    EXPECT_EQ(r.out, native_lines(s.output));
    EXPECT_EQ(r.status, s.status);
    EXPECT_EQ(r.err, native_lines(s.errors));
}

// --help and --version are answered on standard output with nothing read; any
// other argument changes nothing.
TEST(arguments, help_and_version_are_answered_and_others_ignored) {
    // The eleventh number is the launcher's option 3, whose folder lands in the run's temporary
    // directory.
    const std::string input = "1 2 3 4 5 6 7 8 9 10 3 1 1";
    for (const char* name : {"evenodd", "overten", "stockval", "launcher", "repeats"}) {
        SCOPED_TRACE(name);
        const std::string program(name);
        const std::string version = concat({program, " (valores) ", VALORES_VERSION, "\n"});
        const struct {
            std::vector<std::string> arguments;
            std::string output;
        } cases[] = {
            {{"--version"}, version},
            {{"-x", "--version", "--help"}, version},
            {{"outro", "--version"}, version},
        };
        // The first known option decides, so --version before --help still gives the version.
        for (const auto& c : cases) {
            run_options options;
            options.arguments = c.arguments;
            const run_result r = run(name, input, options);
            EXPECT_EQ(r.out, native_lines(c.output)) << c.arguments[0];
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
        }
        run_options help;
        help.arguments = {"--help", "--version"};
        const run_result h = run(name, input, help);
        // rfind from position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(h.out.rfind(concat({"Uso: ", program, " [--help | --version]"}), 0), 0u) << h.out;
        EXPECT_NE(h.out.find(native_lines("  --version  mostra a versao e termina\n")), std::string::npos) << h.out;
        EXPECT_EQ(h.out.find("Insira"), std::string::npos) << h.out;
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.err, "");

        // Anything else is ignored, as it always was: the session runs as without it.
        run_options others;
        others.arguments = {"-h", "--helpme", "version", "-"};
        const std::string session = run(name, input).out;
        EXPECT_EQ(run(name, input, others).out, session);
#ifndef _WIN32
        // The program's own name is no option, whatever it is (exec -a --version).
        for (const char* own : {"--version", "--help"}) {
            run_options named;
            named.argv0 = own;
            const run_result r = run(name, input, named);
            EXPECT_EQ(r.out, session) << own;
            EXPECT_EQ(r.err, "") << own;
        }
#endif
    }
}

// The session's name ends the test's name, where GoogleTest accepts only letters, digits and
// underscores, and no duplicates.
INSTANTIATE_TEST_SUITE_P(sessions, programs, testing::ValuesIn(sessions().begin(), sessions().end()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
