// The report's text: plain ASCII, with line ends and blanks made visible, and
// long texts cut where the reader no longer needs them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace compara {

struct options;
struct test_case;
struct expected;
struct outcome;
struct verdict;

// The bytes of the character that `text` starts with when it may reach a reader as
// it is: printable ASCII, or a printable character in well-formed UTF-8. 0 for a
// control, a byte that is not UTF-8, and the marks that turn text around.
std::size_t printable(std::string_view text);

// A byte as \xNN, as every text of the report shows one that it cannot print.
std::string escaped(unsigned char byte);

// Every byte that a program controls passes through here on its way to a reader:
// line ends, tabs, returns and backslashes by their escapes, and each byte of
// anything that is not printable as \xNN, so that no terminal and no file takes
// it for more than text.
std::string visible(std::string_view text);

// How many columns a visible text takes: one for each character.
std::size_t columns(std::string_view text);

// The longest start of `text`, at most `size` bytes, that cuts no character.
std::string_view whole_characters(std::string_view text, std::size_t size);

// The report's width: a terminal's 80 columns.
constexpr std::size_t report_width = 80;

// A visible line cut to `room` columns with "…" where it is cut: from its start, or
// around column `mark` where that would fall outside; and where the mark is then.
// `mark` is npos for none.
std::pair<std::string, std::size_t> fitted(std::string_view line, std::size_t mark, std::size_t room);

// The tool's own lines broken at blanks to `width` columns, each line's rest
// under it four columns in.
std::string wrapped(std::string_view text, std::size_t width = report_width);

// `text` as lines in brackets, made visible, so that blanks at an end show against
// the bracket, each cut to the report's width.
std::string shown(std::string_view text, std::string_view indent);

// The same, but a line too long for the report goes on in the brackets below
// it, so that none of it is lost: for a compiler's messages.
std::string shown_whole(std::string_view text, std::string_view indent);

// A few lines of `text` around byte `at`, shown, with a mark under that byte.
std::string around(std::string_view text, std::size_t at, std::string_view indent);

// The expected text and the learner's from two lines before the first difference,
// at byte `at` of both: side by side when their lines are short, one under the
// other when not, with a mark under that byte. At most 20 lines of each, and 200
// bytes of a line.
std::string compared(std::string_view expected, std::string_view got, std::size_t at, std::string_view indent);

// The last lines of `text`: at most `lines` of them and `bytes` in all.
std::string last_lines(std::string_view text, std::size_t lines, std::size_t bytes, std::string_view indent);

// Line and column of byte `at`, both from 1.
std::string place(std::string_view text, std::size_t at);

// Case numbers, in order, as a reader takes them in: runs of three or more as
// a range ("3–5"), two in a row as two ("3, 4").
std::string case_numbers(const std::vector<std::size_t>& cases);

// `text`, in UTF-8, with each accented letter and sign of the tool's own words
// made plain ASCII, and every other byte beyond ASCII shown as \xNN.
std::string plain(std::string_view text);

// A wrong case as the report shows it: its input, why, and the texts where it
// goes wrong, or what it printed before a limit stopped it.
std::string wrong_case(const options& o, const test_case& c, const expected& want, const outcome& got,
                       const verdict& v);

}  // namespace compara
