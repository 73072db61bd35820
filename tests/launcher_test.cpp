#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "run.hpp"

namespace fs = std::filesystem;

namespace {

std::string pass(const std::string& op) { return "1 2 3 4 5 6 7 8 9 10 " + op + "\n"; }

std::string menu() {
    return prompts(1, 10) + "\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta lorvex42"
                  "\nEscolha a opcao: ";
}

const std::string refused = "\nErro! Escolha opcao 1, 2 ou 3";

#ifdef _WIN32
// Under Wine the shell's call hands the address to the desktop's opener a moment
// later, in a process of its own, with the address put in canonical form.
constexpr bool opener_is_late = true;
const std::string site_path = "/";
#else
constexpr bool opener_is_late = false;
const std::string site_path;
#endif

// Each run gets its own working folder. The build made a stand-in browser opener
// that records its arguments instead of opening anything; on Windows it is first on
// the PATH that Wine starts with.
class launcher : public testing::Test {
protected:
    void SetUp() override {
        options.dir = temporary_folder();
        fs::remove(record);
#ifndef _WIN32
        options.path = OPENER_DIR;
#endif
    }
    void TearDown() override {
        std::error_code ignored;  // under Wine the opener may still hold the folder
        fs::remove_all(options.dir, ignored);
    }

    // What the opener was given, one argument a line.
    std::string opened(bool expected = true) const {
        for (int tries = 0; opener_is_late && expected && !fs::exists(record) && tries < 300; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream file(record);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    bool folder_made() const { return fs::is_directory(fs::path(options.dir) / "lorvex42"); }

    run_options options;
    const fs::path record = fs::path(OPENER_DIR) / "opened";
};

TEST_F(launcher, refused_options_bring_the_menu_back_and_a_site_is_reported_once) {
    const run_result r = run("launcher", pass("0") + pass("4") + pass("-1") + pass("2"), options);
    EXPECT_EQ(r.out, native_lines(menu() + refused + menu() + refused + menu() + refused + menu() +
                                  "\nO programa abre 1 seguidas o site www.un.org"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(opened(), "https://www.un.org" + site_path + "\n");
    EXPECT_FALSE(folder_made());
}

TEST_F(launcher, first_site_goes_to_the_opener_as_one_argument) {
    const run_result r = run("launcher", pass("1"), options);
    EXPECT_EQ(r.out, native_lines(menu() + "\nO programa abre 1 seguidas o site www.duckduckgo.com"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(opened(), "https://www.duckduckgo.com" + site_path + "\n");
}

#ifndef _WIN32
// No opener on PATH, or one that the shell could not run (status 127): either is
// said on standard error and changes nothing else.
TEST_F(launcher, a_missing_opener_is_said_on_standard_error_and_changes_nothing_else) {
    for (const std::string& path : {options.dir, std::string(OPENER_DIR) + "-not-found"}) {
        options.path = path;
        const run_result r = run("launcher", pass("2"), options);
        EXPECT_EQ(r.out, native_lines(menu() + "\nO programa abre 1 seguidas o site www.un.org")) << path;
        EXPECT_EQ(r.status, 0) << path;
        EXPECT_EQ(r.err, "launcher: nao foi possivel abrir o navegador: No such file or directory\n") << path;
    }
}

// An opener that is a script without "#!" runs as execvp and `system` run it: the
// kernel refuses it, and the standard shell runs it with the address as $1.
TEST_F(launcher, an_opener_that_is_a_script_without_its_interpreter_line_is_run_by_the_shell) {
    if (!emulator().empty())
        GTEST_SKIP() << "under qemu-user an exec that the kernel refuses shows only as the child's status 127";
    options.path = std::string(OPENER_DIR) + "-script";
    const run_result r = run("launcher", pass("1"), options);
    EXPECT_EQ(r.out, menu() + "\nO programa abre 1 seguidas o site www.duckduckgo.com");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "opened https://www.duckduckgo.com\n");
}

// The shell's opener is looked for on PATH as execvp looks: an empty entry is the
// current folder, and a file of the opener's name that cannot be run is passed by.
TEST_F(launcher, the_script_opener_is_found_as_execvp_finds_it) {
    if (!emulator().empty())
        GTEST_SKIP() << "under qemu-user an exec that the kernel refuses shows only as the child's status 127";
    const std::string script = std::string(OPENER_DIR) + "-script";
    const std::string blocked = temporary_folder();
    std::ofstream(blocked + "/xdg-open") << "echo 'not this one' >&2\n";
    fs::permissions(blocked + "/xdg-open", fs::perms::owner_read | fs::perms::owner_write);
    const std::string here = temporary_folder();
    fs::copy_file(script + "/xdg-open", here + "/xdg-open");
    const struct {
        std::string path, dir;
    } searches[] = {{"/nao/existe::/bin", here}, {"/nao/existe:", here}, {blocked + ":" + script, ""}};
    for (const auto& search : searches) {
        options.path = search.path;
        options.dir = search.dir;
        const run_result r = run("launcher", pass("1"), options);
        EXPECT_EQ(r.status, 0) << search.path;
        EXPECT_EQ(r.err, "opened https://www.duckduckgo.com\n") << search.path;
    }
    options.dir.clear();
    fs::remove_all(blocked);
    fs::remove_all(here);
}

// The opener is waited for as the C library's `system` waits: its own output comes
// between the menu and the report, and Ctrl-C, sent here by the opener to its whole
// process group, ends the opener but not the program.
TEST_F(launcher, waits_for_an_opener_that_is_interrupted_and_goes_on) {
    options.path = std::string(OPENER_DIR) + "-interrupted";
    const run_result r = run("launcher", pass("1"), options);
    EXPECT_EQ(r.out, menu() + "aberto\n\nO programa abre 1 seguidas o site www.duckduckgo.com");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}
#endif

TEST_F(launcher, folder_is_made_here_and_reported_also_when_it_exists) {
    for (int time = 0; time < 2; ++time) {
        const run_result r = run("launcher", pass("3"), options);
        EXPECT_EQ(r.out, native_lines(menu() + "\nO programa acria uma pasta com o nome lorvex42"));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(folder_made());
    }
    EXPECT_EQ(opened(false), "");
}

#ifndef _WIN32
// The folder's permissions are the user's to choose, through the umask.
TEST_F(launcher, the_folder_gets_the_permissions_that_the_umask_leaves) {
    using p = fs::perms;
    const struct {
        mode_t mask;
        fs::perms mode;
    } masks[] = {
        {022, p::owner_all | p::group_read | p::group_exec | p::others_read | p::others_exec},
        {002, p::owner_all | p::group_all | p::others_read | p::others_exec},
        {027, p::owner_all | p::group_read | p::group_exec},
        {077, p::owner_all},
    };
    for (const auto& m : masks) {
        fs::remove_all(fs::path(options.dir) / "lorvex42");
        const mode_t old_mask = umask(m.mask);
        const run_result r = run("launcher", pass("3"), options);
        umask(old_mask);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(fs::status(fs::path(options.dir) / "lorvex42").permissions(), m.mode) << std::oct << m.mask;
    }
}

// With both streams in one file, each complaint comes after the menu that led to it
// and before the report: the menu is out before the action is tried.
TEST_F(launcher, a_complaint_comes_after_its_menu_in_a_file_of_both_streams) {
    const struct {
        std::string path, input, complaint, report;
        bool file_in_the_way;
    } cases[] = {
        {OPENER_DIR, pass("0") + pass("3"), "launcher: nao foi possivel criar a pasta: File exists\n",
         "\nO programa acria uma pasta com o nome lorvex42", true},
        {options.dir, pass("5") + pass("1"), "launcher: nao foi possivel abrir o navegador: No such file or directory\n",
         "\nO programa abre 1 seguidas o site www.duckduckgo.com", false},
    };
    for (const auto& c : cases) {
        fs::remove_all(fs::path(options.dir) / "lorvex42");
        if (c.file_in_the_way) std::ofstream(fs::path(options.dir) / "lorvex42") << "not a folder";
        const std::string both = (fs::path(temporary_folder()) / "both").string();
        options.path = c.path;
        options.stdout_path = both;
        options.stderr_to_stdout = true;
        const run_result r = run("launcher", c.input, options);
        std::ifstream file(both, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(text, concat({menu(), refused, menu(), c.complaint, c.report}));
        EXPECT_EQ(r.status, 0);
        fs::remove_all(fs::path(both).parent_path());
    }
}

// Waits, within a generous bound, until the file exists.
bool appears(const fs::path& file) {
    for (int tries = 0; !fs::exists(file) && tries < 3000; ++tries) usleep(10000);
    return fs::exists(file);
}

const std::string opened_first = "\nO programa abre 1 seguidas o site www.duckduckgo.com";

// Runs the launcher with option 1 and a slow opener, which says when it has started
// and ends when told to, or after a few seconds with "fim"; `meanwhile` gets the
// launcher's pid once the opener has started.
run_result with_slow_opener(run_options options, const std::function<void(int pid, const fs::path& opener)>& meanwhile) {
    const fs::path slow = std::string(OPENER_DIR) + "-slow";
    options.path = slow.string();
    fs::remove(slow / "started");
    fs::remove(slow / "go");
    options.while_running = [&](int pid) {
        ASSERT_TRUE(appears(slow / "started"));
        meanwhile(pid, slow);
    };
    return run("launcher", pass("1"), options);
}

// While the opener runs, Ctrl-C and Ctrl-\ are the opener's: sent to the program
// alone, each is ignored, and the program goes on once the opener ends.
TEST_F(launcher, ignores_interrupt_and_quit_while_the_opener_runs) {
    for (const int signal : {SIGINT, SIGQUIT}) {
        const run_result r = with_slow_opener(options, [&](int pid, const fs::path& opener) {
            kill(pid, signal);
            std::ofstream(opener / "go").put('\n');
        });
        EXPECT_EQ(r.signal, 0) << strsignal(signal);
        EXPECT_EQ(r.status, 0) << strsignal(signal);
        EXPECT_EQ(r.out, menu() + "fim\n" + opened_first) << strsignal(signal);
    }
}

// Ctrl-C and Ctrl-\ at the terminal reach the whole foreground group: each ends a
// slow opener at once, which starts with them at their defaults, and not the program.
TEST_F(launcher, interrupt_and_quit_at_the_terminal_end_a_slow_opener) {
    for (const int signal : {SIGINT, SIGQUIT}) {
        const run_result r = with_slow_opener(options, [&](int pid, const fs::path&) { kill(-pid, signal); });
        EXPECT_EQ(r.status, 0) << strsignal(signal);
        EXPECT_EQ(r.out, menu() + opened_first) << strsignal(signal);  // no "fim": the opener did not finish
    }
}

// A pipe whose buffer is full already, so that the next write to it waits.
bool full_pipe(int ends[2]) {
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    while (write(ends[1], "x", 1) == 1) {
    }
    fcntl(ends[1], F_SETFL, 0);
    return true;
}

// After a failed opener, each signal is as the program was started with it. The
// program is held in its complaint about the opener, written to a full pipe: at
// its default the signal ends it there; ignored from the start (nohup, a
// background job) it changes nothing, and the program ends as it would have once
// the pipe is drained.
TEST_F(launcher, after_the_opener_each_signal_is_as_the_program_was_started_with_it) {
    const fs::path failing = std::string(OPENER_DIR) + "-not-found";
    options.path = failing.string();
    const struct {
        bool ignored_at_start;
        bool ends_the_program;
    } states[] = {{false, true}, {true, false}};
    for (const auto& state : states) {
        for (const int signal : {SIGINT, SIGQUIT}) {
            fs::remove(failing / "ran");
            int err[2];
            ASSERT_TRUE(full_pipe(err));
            options.stderr_fd = err[1];
            options.ignored_signals = state.ignored_at_start ? std::vector<int>{signal} : std::vector<int>{};
            options.while_running = [&](int pid) {
                close(err[1]);
                ASSERT_TRUE(appears(failing / "ran"));
                // Until the program is past the opener the signal is ignored anyway:
                // it is sent again until the program ends, or 30 times when it must not.
                for (int tries = 0; tries < (state.ends_the_program ? 1000 : 30) && kill(pid, signal) == 0; ++tries) {
                    pollfd gone{err[0], POLLHUP, 0};
                    if (poll(&gone, 1, 10) == 1 && (gone.revents & POLLHUP)) break;
                }
                char bytes[4096];
                while (read(err[0], bytes, sizeof bytes) > 0) {
                }
            };
            const run_result r = run("launcher", pass("1"), options);
            close(err[0]);
            EXPECT_EQ(r.signal, state.ends_the_program ? signal : 0) << strsignal(signal);
            if (!state.ends_the_program) {
                EXPECT_EQ(r.status, 0) << strsignal(signal);
                EXPECT_EQ(r.out, menu() + opened_first) << strsignal(signal);
            }
        }
    }
}

// The opener finds each signal as `system` leaves it: at its default, unless the
// program itself was started with it ignored (nohup, a background job).
TEST_F(launcher, the_opener_inherits_the_signals_that_were_ignored_from_the_start) {
    // Both an opener that starts on its own and one that the shell runs, a script
    // without "#!", which the shell started from the program's own spawn.
    for (const char* folder : {"-signals", "-script-signals"}) {
    if (std::string(folder) == "-script-signals" && !emulator().empty()) continue;
    const fs::path recording = std::string(OPENER_DIR) + folder;
    options.path = recording.string();
    const unsigned long long int_bit = 1ull << (SIGINT - 1), quit_bit = 1ull << (SIGQUIT - 1);
    const struct {
        std::vector<int> ignored;
        unsigned long long expected;
    } states[] = {{{}, 0}, {{SIGINT}, int_bit}, {{SIGQUIT}, quit_bit}, {{SIGINT, SIGQUIT}, int_bit | quit_bit}};
    for (const auto& state : states) {
        fs::remove(recording / "ignored");
        options.ignored_signals = state.ignored;
        const run_result r = run("launcher", pass("1"), options);
        EXPECT_EQ(r.status, 0);
        std::ifstream file(recording / "ignored");
        std::string mask;
        file >> mask;
        ASSERT_FALSE(mask.empty());
        EXPECT_EQ(std::stoull(mask, nullptr, 16) & (int_bit | quit_bit), state.expected) << folder << " " << mask;
    }
    }
}
#endif

// More output than the output buffer holds, every byte in order.
TEST_F(launcher, a_long_session_is_printed_whole) {
    std::string input, output;
    for (int k = 0; k < 1000; ++k) {
        input += pass(std::to_string(k % 2 ? -k : k + 4));
        output += menu() + refused;
    }
    const run_result r = run("launcher", input + pass("3"), options);
    EXPECT_EQ(r.out, native_lines(output + menu() + "\nO programa acria uma pasta com o nome lorvex42"));
    EXPECT_EQ(r.status, 0);
}

TEST_F(launcher, a_file_in_the_folders_place_is_said_on_standard_error) {
    std::ofstream(fs::path(options.dir) / "lorvex42") << "not a folder";
    const run_result r = run("launcher", pass("3"), options);
    EXPECT_EQ(r.out, native_lines(menu() + "\nO programa acria uma pasta com o nome lorvex42"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, native_lines("launcher: nao foi possivel criar a pasta: File exists\n"));
}

// With no valid option left to come, the menu ends instead of running forever.
TEST_F(launcher, ends_with_status_1_when_the_input_can_give_no_option) {
    const struct {
        std::string input, output;
    } endings[] = {
        {"", menu() + refused},
        {"1 2 3 4 5 6 7 8 9 10 7", menu() + refused},
        {"1 2 3 4 5 6 7 8 9 10 4.5 3", menu() + refused},
        {"1 2 3 4 5 6 7 8 9 10 5x 3", menu() + refused},
        // After white space the rest is unknown until the next pass has asked for it.
        {pass("7"), menu() + refused + menu() + refused},
        {pass("5") + "x 3\n", menu() + refused + menu() + refused},
    };
    for (const auto& e : endings) {
        const run_result r = run("launcher", e.input, options);
        EXPECT_EQ(r.out, native_lines(e.output)) << e.input;
        EXPECT_EQ(r.status, 1) << e.input;
        EXPECT_EQ(opened(false), "");
        EXPECT_FALSE(folder_made());
    }
}

TEST_F(launcher, a_lone_sign_still_lets_the_menu_go_on) {
    const run_result r = run("launcher", pass("-") + pass("3"), options);
    EXPECT_EQ(r.out, native_lines(menu() + refused + menu() + "\nO programa acria uma pasta com o nome lorvex42"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(folder_made());
}

}  // namespace
