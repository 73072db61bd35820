#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run.hpp"

namespace {

const char* const names[] = {"evenodd", "overten", "stockval", "launcher", "repeats"};
const char* const input = "1 2 3 4 5 6 7 8 9 10 3";

std::string complaint(const std::string& name, const char* error) {
    return name + ": erro ao escrever a saida: " + error + "\n";
}

// A full disk must not pass for success.
TEST(output_errors, full_device_gives_status_1_and_one_line_on_standard_error) {
    run_options full;
    full.stdout_path = "/dev/full";
    for (const char* name : names) {
        const run_result r = run(name, input, full);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, complaint(name, "No space left on device"));
    }
}

// A write cut short, a few bytes before the end of the output: what fits is
// written, and the rest is reported as lost.
TEST(output_errors, a_write_cut_short_gives_status_1) {
    for (const char* name : names) {
        const std::string whole = run(name, input).out;
        run_options limited;
        limited.file_size_limit = static_cast<long>(whole.size()) - 3;
        const run_result r = run(name, input, limited);
        EXPECT_EQ(r.out, whole.substr(0, whole.size() - 3)) << name;
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, complaint(name, "File too large"));
    }
}

// Some file systems report a lost write only when the file is closed.
TEST(output_errors, a_failed_close_gives_status_1) {
    run_options failing;
    failing.preload = CLOSE_FAILS;
    for (const char* name : names) {
        const run_result r = run(name, input, failing);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, complaint(name, "Input/output error"));
    }
}

// More output than the output buffer holds, so that the write fails once it has
// filled and been written at least once, to a full disk and to a pipe with no reader
// (SIGPIPE ignored, as a caller may have it): status 1 and one line, and nothing
// else changes, the folder of the launcher's last option is still made.
TEST(output_errors, a_failure_after_the_buffer_has_filled_changes_nothing_else) {
    std::string menus, passes;
    for (int k = 0; k < 1000; ++k) {
        menus += "1 2 3 4 5 6 7 8 9 10 0\n";     // about 400 bytes of output each
        passes += "1 1\n-1 1\n1 1\n";            // about 190
    }
    const struct {
        const char* program;
        std::string input;
    } long_runs[] = {{"launcher", menus + "1 2 3 4 5 6 7 8 9 10 3\n"}, {"stockval", passes + passes + "1 1 1 1 1 1\n"}};
    for (const bool broken_pipe : {false, true}) {
        for (const auto& l : long_runs) {
            run_options options;
            options.dir = temporary_folder();
            int ends[2] = {-1, -1};
            if (broken_pipe) {
                ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
                close(ends[0]);
                options.stdout_fd = ends[1];
                options.ignored_signals = {SIGPIPE};
            } else {
                options.stdout_path = "/dev/full";
            }
            const run_result r = run(l.program, l.input, options);
            if (broken_pipe) close(ends[1]);
            EXPECT_EQ(r.status, 1) << l.program;
            EXPECT_EQ(r.err, complaint(l.program, broken_pipe ? "Broken pipe" : "No space left on device")) << l.program;
            if (l.program == std::string("launcher")) {
                EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(options.dir) / "lorvex42"));
            }
            std::filesystem::remove_all(options.dir);
        }
    }
}

// Input that comes in pieces, as typed: the output is flushed before each read
// waits, and that flush fails; more prompts and messages follow it. The program
// goes on to its end, with status 1 and one line about it.
TEST(output_errors, a_failure_before_a_read_waits_changes_nothing_else) {
    const struct {
        const char* program;
        std::vector<std::string> lines;
    } typed[] = {
        {"evenodd", {"1\n", "2\n", "3\n", "4\n"}},
        {"overten", {"11\n", "12 13\n", "14\n", "15\n"}},
        {"stockval", {"1 1\n", "-1 1\n", "1 1\n", "1 1\n", "1 1\n", "1 2\n"}},
        {"launcher", {"1 2 3 4 5\n", "6 7 8 9 10\n", "0\n", "1 2 3 4 5 6 7 8 9 10\n", "3\n"}},
        {"repeats", {"1 2 3\n", "4 5 6 7\n", "8 9 9\n"}},
    };
    for (const auto& t : typed) {
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        run_options options;
        options.dir = temporary_folder();
        options.stdin_fd = ends[0];
        options.stdout_path = "/dev/full";
        options.while_running = [&](int) {
            close(ends[0]);
            for (const std::string& line : t.lines) {
                usleep(20000);
                if (write(ends[1], line.data(), line.size()) < 0) break;
            }
            close(ends[1]);
        };
        const run_result r = run(t.program, "", options);
        EXPECT_EQ(r.status, 1) << t.program;
        EXPECT_EQ(r.err, complaint(t.program, "No space left on device")) << t.program;
        std::filesystem::remove_all(options.dir);
    }
}

}  // namespace
