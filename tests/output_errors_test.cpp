#include <gtest/gtest.h>

#include <string>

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

}  // namespace
