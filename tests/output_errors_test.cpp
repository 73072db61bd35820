#include <gtest/gtest.h>

#include "run.hpp"

namespace {

// A full disk must not pass for success.
TEST(output_errors, full_device_gives_status_1_and_one_line_on_standard_error) {
    run_options full;
    full.stdout_path = "/dev/full";
    for (const char* name : {"evenodd", "overten", "stockval", "launcher", "repeats"}) {
        const run_result r = run(name, "1 2 3 4 5 6 7 8 9 10", full);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, std::string(name) + ": erro ao escrever a saida: No space left on device\n");
    }
}

}  // namespace
