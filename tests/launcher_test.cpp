#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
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
#ifndef _WIN32
    const mode_t old_mask = umask(027);  // the folder's permissions are the user's to choose
#endif
    for (int time = 0; time < 2; ++time) {
        const run_result r = run("launcher", pass("3"), options);
        EXPECT_EQ(r.out, native_lines(menu() + "\nO programa acria uma pasta com o nome lorvex42"));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(folder_made());
    }
    EXPECT_EQ(opened(false), "");
#ifndef _WIN32
    umask(old_mask);
    EXPECT_EQ(fs::status(fs::path(options.dir) / "lorvex42").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
#endif
}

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
