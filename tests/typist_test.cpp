// Typing a case at a console a line at a time, each read found by the echo of
// the line typed ahead: Wine's own rendering, cut anywhere; a read before any
// prompt; blanks and tabs that the echo draws otherwise; the end of input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "typist.hpp"

namespace {

// What Wine 8's pseudo console sent for a C program that prints "Ola: ", reads a
// number, prints "\nDois: " and reads another, each character drawn alone: the
// echo of a line comes whole with its Enter, when the program reads it.
constexpr std::string_view start = "\x1b[2J\x1b[m\x1b[H";
constexpr std::string_view ola =
    "\x1b[?25lO\x1b[?25h\x1b[?25ll\x1b[?25h\x1b[?25la\x1b[?25h\x1b[?25l:\x1b[?25h\x1b[?25l\x1b[K\x1b[1C\x1b[?25h";
constexpr std::string_view echo_12 = "\x1b[?25l12\r\n\x1b[?25h";
constexpr std::string_view dois =
    "\r\n\x1b[?25lD\x1b[?25h\x1b[?25lo\x1b[?25h\x1b[?25li\x1b[?25h\x1b[?25ls\x1b[?25h\x1b[?25l:\x1b[?25h"
    "\x1b[?25l\x1b[K\x1b[1C\x1b[?25h";
constexpr std::string_view echo_30 = "\x1b[?25l30\r\n\x1b[?25h";
constexpr std::string_view echo_end = "\x1b[?25l^Z\r\n\x1b[?25h";

// Shows `parts` in pieces of `cut` bytes, typing whatever the typist gives
// between two: what was typed, in order.
std::vector<std::string> shown(compara::typist& t, const std::vector<std::string_view>& parts, std::size_t cut) {
    std::vector<std::string> typed;
    for (std::string_view part : parts)
        for (std::size_t at = 0; at < part.size(); at += cut) {
            if (std::string line = t.next(); !line.empty()) typed.push_back(line);
            t.show(part.substr(at, cut));
        }
    if (std::string line = t.next(); !line.empty()) typed.push_back(line);
    return typed;
}

TEST(typist, each_read_keeps_the_screen_before_its_echo_however_the_bytes_come) {
    for (std::size_t cut : {1u, 2u, 3u, 7u, 1000u}) {
        SCOPED_TRACE(cut);
        compara::typist t("12\n30\n", 200, 25);
        const auto typed = shown(t, {start, ola, echo_12, dois, echo_30, "\r\nSoma 42\r\n"}, cut);
        // A line is typed only once the one before it was read, then the end of input.
        EXPECT_EQ(typed, (std::vector<std::string>{"12\r", "30\r", "\x1a\r"}));
        EXPECT_EQ(t.screens(), (std::vector<std::string>{"Ola: ", "Ola: 12\n\nDois: "}));
        // In the program's own output, "Ola: \nDois: ", without the echo.
        EXPECT_EQ(t.places(), (std::vector<std::size_t>{5, 12}));
        EXPECT_FALSE(t.done());
    }
}

TEST(typist, a_read_before_any_prompt_finds_the_screen_empty) {
    compara::typist t("12\n", 200, 25);
    shown(t, {start, echo_12, ola, echo_end, echo_end}, 1000);
    EXPECT_EQ(t.screens(), (std::vector<std::string>{"", "12\nOla: ", "12\nOla: ^Z\n"}));
    EXPECT_TRUE(t.done());  // the end of input read twice
}

TEST(typist, blanks_tabs_and_other_characters_in_a_line_are_not_compared_cell_for_cell) {
    struct row {
        std::string_view input, echo, screen;
    };
    const row rows[] = {
        {"   -7\t+5\n", "   -7\x1b[K\x1b[1C\x1b[1C\x1b[1C+5\r\n", "Ola: "},
        {"   -7\t+5\n", "   -7^I+5\r\n", "Ola: "},  // Wine's
        {"n\xc3\xa3o\n", "n?o\r\n", "Ola: "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.input);
        compara::typist t(r.input, 200, 25);
        shown(t, {start, ola, r.echo}, 1000);
        ASSERT_EQ(t.screens().size(), 1u);
        EXPECT_EQ(t.screens()[0], r.screen);
    }
}

// The echo of a line of blanks alone is a line end, as the program's own are.
TEST(typist, a_line_of_blanks_is_typed_with_the_rest_and_no_read_after_it_is_kept) {
    for (std::string_view blank : {"\n", " \t\n"}) {
        compara::typist t("12\n" + std::string(blank) + "30\n", 200, 25);
        const auto typed = shown(t, {start, ola, echo_12, dois, "\r\n", echo_30, echo_end}, 1000);
        EXPECT_EQ(typed, (std::vector<std::string>{"12\r", std::string(blank.substr(0, blank.size() - 1)) +
                                                               "\r30\r\x1a\r\x1a\r"}));
        EXPECT_EQ(t.screens(), (std::vector<std::string>{"Ola: "}));
        EXPECT_TRUE(t.cut());
        EXPECT_FALSE(t.done());
    }
}

TEST(typist, output_that_does_not_end_with_the_line_is_no_echo) {
    compara::typist t("12\n", 200, 25);
    shown(t, {start, ola, "\r\n123\r\n", "x12y\r\n"}, 1000);
    EXPECT_TRUE(t.screens().empty());
}

}  // namespace
