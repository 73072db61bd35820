// The console's screen as kept from a pseudo console's bytes: Wine's own
// rendering of a prompt, cut anywhere; lines that scroll away; the cursor's moves
// and erasing; characters of more than one byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen.hpp"

namespace {

// What Wine 8's pseudo console sent for a C program's printf of its prompt, each
// character written alone, and then for the line typed at it and the answer: a
// blank is an erase and a step right.
constexpr std::string_view wine_prompt =
    "\x1b[2J\x1b[m\x1b[H\x1b[?25lI\x1b[?25h\x1b[?25ln\x1b[?25h\x1b[?25ls\x1b[?25h\x1b[?25li\x1b[?25h\x1b[?25lr"
    "\x1b[?25h\x1b[?25la\x1b[?25h\x1b[?25l\x1b[K\x1b[1C\x1b[?25h\x1b[?25lo\x1b[?25h\x1b[?25l\x1b[K\x1b[1C\x1b[?25h"
    "\x1b[?25l:\x1b[?25h\x1b[?25l\x1b[K\x1b[1C\x1b[?25h";
constexpr std::string_view wine_answer =
    "\x1b[?25l42\r\n\x1b[?25h\r\n\x1b[?25lv\x1b[?25h\x1b[?25la\x1b[?25h\x1b[?25l\x1b[K\x1b[1C\x1b[?25h\x1b[?25l4"
    "\x1b[?25h\x1b[?25l2\x1b[?25h\r\n";

compara::screen shown(std::string_view bytes, std::size_t cut = 0) {
    compara::screen s(80, 25);
    for (std::size_t at = 0; at < bytes.size(); at += cut ? cut : bytes.size()) s.show(bytes.substr(at, cut ? cut : bytes.npos));
    return s;
}

TEST(screen, a_prompt_as_wine_renders_it_ends_at_the_cursor_however_the_bytes_come) {
    for (std::size_t cut : {0u, 1u, 2u, 3u, 5u, 7u}) {
        SCOPED_TRACE(cut);
        compara::screen s = shown(wine_prompt, cut);
        EXPECT_EQ(s.before_cursor(), "Insira o : ");  // the cursor after the last blank
        EXPECT_EQ(s.column(), 11u);
        EXPECT_EQ(s.text(), "Insira o :");
        s.show(wine_answer);
        EXPECT_EQ(s.text(), "Insira o : 42\n\nva 42\n");  // the echo after the blank
        EXPECT_EQ(s.before_cursor(), "");
        EXPECT_EQ(s.row(), 3u);
    }
}

TEST(screen, cursor_moves_and_erasing_change_what_shows) {
    struct row {
        std::string_view bytes, text, before_cursor;
    };
    const row rows[] = {
        {"abc\rX", "Xbc", "X"},
        {"abcdef\x1b[3D\x1b[K", "abc", "abc"},
        {"abcdef\x1b[3D\x1b[1K", "    ef", "   "},  // up to the cursor, its cell too
        {"abc\x1b[2K", "", "   "},
        {"one\r\ntwo\x1b[H\x1b[J", "", ""},
        {"one\r\ntwo\x1b[2;2HX", "one\ntXo", "tX"},
        {"a\x1b[5GZ", "a   Z", "a   Z"},
        {"ab\bc", "ac", "ac"},
        {"a\tb", "a       b", "a       b"},
        {"\x1b]0;C:\\learner.exe\aok", "ok", "ok"},
        {"\x1b[31mred\x1b[0m", "red", "red"},
        {"n\xc3\xa3o: ", "n\xc3\xa3o:", "n\xc3\xa3o: "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.bytes));
        const compara::screen s = shown(r.bytes);
        EXPECT_EQ(s.text(), r.text);
        EXPECT_EQ(s.before_cursor(), r.before_cursor);
    }
}

TEST(screen, lines_that_scroll_off_the_top_are_kept_and_long_ones_wrap) {
    compara::screen s(10, 3);
    std::string all;
    for (int k = 0; k < 30; ++k) {
        s.show("line " + std::to_string(k) + "\r\n");
        all += "line " + std::to_string(k) + "\n";
    }
    EXPECT_EQ(s.text(), all);
    s.show("\x1b[HX");  // the screen's first line, not the first kept
    EXPECT_EQ(s.row(), 28u);
    compara::screen narrow(4, 3);
    narrow.show("abcdefg");
    EXPECT_EQ(narrow.text(), "abcd\nefg");
    EXPECT_EQ(narrow.before_cursor(), "efg");
}

}  // namespace
