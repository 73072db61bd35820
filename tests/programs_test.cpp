#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "run.hpp"
#include "sessions.hpp"

void PrintTo(const session& s, std::ostream* os) { *os << s.name; }

namespace {

class programs : public testing::TestWithParam<session> {};

TEST_P(programs, print_exactly_what_the_session_gives) {
    const session& s = GetParam();
    const run_result r = run(s.program, s.input);
    EXPECT_EQ(r.out, native_lines(s.output));
    EXPECT_EQ(r.status, s.status);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(sessions, programs, testing::ValuesIn(sessions().begin(), sessions().end()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
