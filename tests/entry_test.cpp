#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "entry/buffers.hpp"
#include "entry/console_window.hpp"
#include "entry/fixed_point.hpp"
#include "entry/scanner.hpp"
#include "texts.hpp"

using namespace std::literals;
using entry::scan;

namespace {

char window[entry::buffer_size];  // the buffer of whichever input or output a test makes

// Hands out its bytes at most `chunk` at a time, as a pipe or a terminal may.
class memory_source final : public entry::source {
public:
    memory_source(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    std::size_t read(std::span<char> into) override {
        const std::size_t n = std::min({bytes_.size(), chunk_, into.size()});
        std::copy_n(bytes_.data(), n, into.data());
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t chunk_;
};

// head, then `count` copies of `filler`, then tail, made up as they are read.
class long_source final : public entry::source {
public:
    long_source(std::string_view head, char filler, std::size_t count, std::string_view tail)
        : head_(head), filler_(filler), count_(count), tail_(tail) {}
    std::size_t read(std::span<char> into) override {
        std::size_t n = 0;
        for (; n < into.size(); ++n) {
            if (!head_.empty()) {
                into[n] = head_.front();
                head_.remove_prefix(1);
            } else if (count_ > 0) {
                const std::size_t run = std::min(count_, into.size() - n);
                std::fill_n(into.data() + n, run, filler_);
                count_ -= run;
                n += run - 1;
            } else if (!tail_.empty()) {
                into[n] = tail_.front();
                tail_.remove_prefix(1);
            } else {
                break;
            }
        }
        return n;
    }

private:
    std::string_view head_;
    char filler_;
    std::size_t count_;
    std::string_view tail_;
};

std::string rest_of(entry::input& in) {
    std::string rest;
    for (int c; (c = in.peek()) >= 0; in.skip()) rest += static_cast<char>(c);
    return rest;
}

// One read: 'd' for an integer, 'f' for a real; `value` is what it must store,
// written as a number that strtoll or strtof reads.
struct step {
    char kind;
    scan result;
    const char* value = "0";
};

struct read_case {
    const char* name;
    std::string_view bytes;
    std::vector<step> steps;
    std::string_view rest;
};

void PrintTo(const read_case& c, std::ostream* os) { *os << c.name; }

constexpr scan ok = scan::stored, failed = scan::failed, stuck = scan::stuck;

const std::string long_mantissa = "16777217." + std::string(150, '0') + "1";

// Halfway points between two floats, written with more significant digits than the
// scanner keeps (120), so that only the digits it drops can decide the tie: exactly
// halfway (to even, down for the first and up for the second), a nonzero digit at
// the first place dropped or far behind it (up), and a run of nines just below (down).
const std::string half_down = "1.000000059604644775390625";  // 1 + 2^-24: 1 is even
const std::string half_up = "1.000000178813934326171875";    // 1 + 3 x 2^-24: 1 + 2^-22 is even
const std::string exactly_half_down = concat({half_down, std::string(200, '0')});
const std::string exactly_half_up = concat({half_up, std::string(200, '0')});
const std::string first_dropped_digit = concat({half_down, std::string(95, '0'), "1"});  // significant digit 121
const std::string far_dropped_digit = concat({half_down, std::string(300, '0'), "1"});
const std::string nines_below_half_up = concat({"1.000000178813934326171874", std::string(200, '9')});
const std::string far_ties = concat({exactly_half_down, " ", exactly_half_up, " ", first_dropped_digit, " ",
                                   far_dropped_digit, " ", nines_below_half_up, " "});

const read_case read_cases[] = {
    // Integers.
    {"blanks_then_negative", "   -7", {{'d', ok, "-7"}}, ""},
    {"plus_sign", "+5", {{'d', ok, "5"}}, ""},
    {"letters_stop_every_later_read", "12abc", {{'d', ok, "12"}, {'d', stuck}, {'d', stuck}}, "abc"},
    {"point_stops_an_integer", "3.9", {{'d', ok, "3"}, {'d', stuck}}, ".9"},
    {"several_on_one_line", "1 2 3 4\n", {{'d', ok, "1"}, {'d', ok, "2"}, {'d', ok, "3"}, {'d', ok, "4"}}, "\n"},
    {"empty_lines_answer_nothing", "\n\n \t\n8", {{'d', ok, "8"}}, ""},
    {"lone_minus_is_taken", "- 5", {{'d', failed}, {'d', ok, "5"}}, ""},
    {"double_sign", "--5", {{'d', failed}, {'d', ok, "-5"}}, ""},
    {"sign_before_a_letter", "-\n-x", {{'d', failed}, {'d', failed}, {'d', stuck}}, "x"},
    {"sign_at_the_end", "+", {{'d', failed}, {'d', stuck}}, ""},
    {"empty_input", "", {{'d', stuck}, {'f', stuck}}, ""},
    {"only_white_space", " \t\r\n\v\f", {{'d', stuck}}, ""},
    {"windows_line_ends", "7\r\n8\r\n", {{'d', ok, "7"}, {'d', ok, "8"}}, "\r\n"},
    {"nul_byte", "5\0 6"sv, {{'d', ok, "5"}, {'d', stuck}, {'f', stuck}}, "\0 6"sv},
    {"high_bytes", "\xff\x80""1", {{'d', stuck}}, "\xff\x80""1"},
    {"int_limits", "2147483647 -2147483648", {{'d', ok, "2147483647"}, {'d', ok, "-2147483648"}}, ""},
    {"saturation", "2147483648 -2147483649 00000000000000000000000042 99999999999999999999999x",
     {{'d', ok, "2147483647"}, {'d', ok, "-2147483648"}, {'d', ok, "42"}, {'d', ok, "2147483647"}}, "x"},
    // Reals.
    {"real_forms", "5 5. .5 -2.5 +0.1 1E-2 1e+3",
     {{'f', ok, "5"}, {'f', ok, "5"}, {'f', ok, "0.5"}, {'f', ok, "-2.5"}, {'f', ok, "0.1"},
      {'f', ok, "0.01"}, {'f', ok, "1000"}}, ""},
    {"lone_point_is_taken", ". 5", {{'f', failed}, {'f', ok, "5"}}, ""},
    {"sign_and_point", "-.x", {{'f', failed}, {'f', stuck}}, "x"},
    {"integer_then_real_from_one_token", "2.5 3", {{'d', ok, "2"}, {'f', ok, "0.5"}, {'d', ok, "3"}}, ""},
    {"second_point_ends_the_number", "1.5.3", {{'f', ok, "1.5"}}, ".3"},
    // An exponent mark, and a sign behind it, can still continue a number: the read
    // takes them, and without digits the value is the number before the mark.
    {"exponent_mark_without_digits", "2e 1 .5e 2 1.e3", {{'f', ok, "2"}, {'d', ok, "1"}, {'f', ok, "0.5"},
     {'d', ok, "2"}, {'f', ok, "1000"}}, ""},
    {"exponent_sign_without_digits", "5E+", {{'f', ok, "5"}, {'f', stuck}}, ""},
    {"exponent_sign_before_a_letter", "5e-x", {{'f', ok, "5"}, {'f', stuck}}, "x"},
    {"exponent_mark_stops_an_integer", "4e5", {{'d', ok, "4"}, {'d', stuck}}, "e5"},
    {"exponent_stops_at_a_letter", "1e5x", {{'f', ok, "1e5"}}, "x"},
    {"no_hexadecimal", "0x10", {{'f', ok, "0"}, {'f', stuck}}, "x10"},
    {"no_words", "inf nan", {{'f', stuck}}, "inf nan"},
    {"sign_before_a_word", "-inf", {{'f', failed}, {'f', stuck}}, "inf"},
    {"comma_is_no_point", "2,5", {{'f', ok, "2"}, {'f', stuck}, {'d', stuck}}, ",5"},
    {"price_of_a_million", "1000000.3", {{'f', ok, "1000000.3"}}, ""},
    {"too_large", "1e39 -1e999999999999999999999 340282356779733661637539395458142568448",
     {{'f', ok, "inf"}, {'f', ok, "-inf"}, {'f', ok, "inf"}}, ""},
    {"just_below_the_overflow_halfway", "340282356779733661637539395458142568447.9",
     {{'f', ok, "3.4028234663852886e38"}}, ""},
    {"largest_float", "3.4028234663852886e38", {{'f', ok, "3.4028234663852886e38"}}, ""},
    {"too_small", "1e-46 7.006492321624085e-46 1e-40 1e-99999999999999999999",
     {{'f', ok, "1e-46"}, {'f', ok, "7.006492321624085e-46"}, {'f', ok, "1e-40"}, {'f', ok, "0"}}, ""},
    {"leading_zeros", "000.000000000000000000000000000000000000000000000000001e60",
     {{'f', ok, "1e9"}}, ""},
    // Failing reads with a long window behind them, where the fast paths look first.
    {"failures_before_a_long_window", "-  5 .5 +.x                              ",
     {{'d', failed}, {'d', ok, "5"}, {'f', ok, "0.5"}, {'f', failed}, {'d', stuck}, {'f', stuck}},
     "x                              "},
    {"halfway_ties_to_even", "16777217", {{'f', ok, "16777216"}}, ""},
    // Eight digits are more than a float holds: rounding them first and dividing
    // after would round twice.
    {"eight_digits_round_once", "1677721.7 167772.17 16.777217 ",
     {{'f', ok, "1677721.7"}, {'f', ok, "167772.17"}, {'f', ok, "16.777217"}}, " "},
    // Ten digits and more overflow 32 bits: they must not pass for a short decimal.
    {"ten_digits_are_not_short", "4302823.540 1234567.8901234 ",
     {{'f', ok, "4302823.540"}, {'f', ok, "1234567.8901234"}}, " "},
    {"ties_decided_far_behind_the_point",
     "1.000000059604644775390625 1.00000005960464477539062500000000000000000000000001 "
     "1.000000059604644775390624999999999999999999999999",
     {{'f', ok, "1"}, {'f', ok, "1.00000011920928955078125"}, {'f', ok, "1"}}, ""},
    {"last_of_many_digits_decides", long_mantissa, {{'f', ok, "16777218"}}, ""},
    {"ties_beyond_the_kept_digits", far_ties,
     {{'f', ok, "1"}, {'f', ok, "1.0000002384185791015625"}, {'f', ok, "1.00000011920928955078125"},
      {'f', ok, "1.00000011920928955078125"}, {'f', ok, "1.00000011920928955078125"}}, " "},
};

class reads : public testing::TestWithParam<read_case> {};

TEST_P(reads, store_what_the_c_library_rules_give_and_leave_the_rest) {
    const read_case& c = GetParam();
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, entry::buffer_size}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        memory_source bytes(c.bytes, chunk);
        entry::input in(bytes, window);
        for (const step& s : c.steps) {
            if (s.kind == 'd') {
                int x = 1234;
                EXPECT_EQ(entry::scan_int(in, x), s.result);
                EXPECT_EQ(x, s.result == ok ? std::strtoll(s.value, nullptr, 10) : 1234);
            } else {
                float x = 1234.0f;
                EXPECT_EQ(entry::scan_real(in, x), s.result);
                const float want = s.result == ok ? std::strtof(s.value, nullptr) : 1234.0f;
                EXPECT_EQ(x, want) << s.value;
                EXPECT_EQ(std::signbit(x), std::signbit(want));
            }
        }
        EXPECT_EQ(rest_of(in), c.rest);
    }
}

INSTANTIATE_TEST_SUITE_P(entry, reads, testing::ValuesIn(read_cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(reads, negative_zero_keeps_its_sign) {
    memory_source bytes("-0 -0.0e5", 64);
    entry::input in(bytes, window);
    for (int k = 0; k < 2; ++k) {
        float x = 1.0f;
        ASSERT_EQ(entry::scan_real(in, x), ok);
        EXPECT_EQ(x, 0.0f);
        EXPECT_TRUE(std::signbit(x));
    }
}

// Hands out its bytes in two reads, split at a given point, as a refill may.
class split_source final : public entry::source {
public:
    split_source(std::string_view bytes, std::size_t split) : parts_{bytes.substr(0, split), bytes.substr(split)} {}
    std::size_t read(std::span<char> into) override {
        std::string_view& part = parts_[next_ < 2 ? next_++ : 1];
        const std::size_t n = std::min(part.size(), into.size());
        std::copy_n(part.data(), n, into.data());
        part.remove_prefix(n);
        return n;
    }

private:
    std::string_view parts_[2];
    std::size_t next_ = 0;
};

// Where a read stopped is counted once a refill, not byte by byte: at every byte
// of inputs with lines shorter and longer than the buffer, over buffers and reads
// of several sizes, it must be the plain count from the start.
TEST(reads, the_place_of_every_byte_is_its_line_and_column_from_the_start) {
    const std::string text = "ab\ncdefghijklmnopq\n\n" + std::string(23, 'x') + "\nyz\n" + std::string(9, 'w');
    for (std::size_t size : {3u, 4u, 7u, 64u})
        for (std::size_t chunk : {1u, 2u, 5u, 100u}) {
            memory_source from(text, chunk);
            entry::input in(from, std::span(window, size));
            std::size_t line = 1, column = 1;
            for (std::size_t at = 0; at < text.size(); ++at) {
                ASSERT_EQ(in.peek(), static_cast<unsigned char>(text[at]));
                const entry::input::place p = in.where();
                EXPECT_EQ(p.line, line) << "byte " << at << ", buffer " << size << ", reads of " << chunk;
                EXPECT_EQ(p.column, column) << "byte " << at << ", buffer " << size << ", reads of " << chunk;
                EXPECT_EQ(p.offset, at);
                in.skip();
                column = text[at] == '\n' ? 1 : column + 1;
                if (text[at] == '\n') ++line;
            }
        }
}

// The fast paths take whole words out of the window and the byte loops one byte at
// a time: wherever a refill splits a number, the two must read the same. Numbers of
// every length and form, split at every point, against the C library's reading.
TEST(reads, a_number_split_anywhere_by_a_refill_reads_the_same) {
    const std::string_view ints = " 7 -12 +345 12345678 123456789 -2147483648 2147483647 123456789012345 "
                                  "1234567890123456 -99999999999 0000000000000000042 00000000 99999999x";
    const std::string_view reals = " 7 -12.5 0.05 1.45 .5 5. 1234567.5 9999999.9 16777216 16777217.5 0.00000001 "
                                   "12345678.25 123456789 000000001.5 1677721.7 4302823.540 1.5e3 2e 4E+ 0.1234567 -0 99.99 1000000.3 7.00000000001x";
    const auto tokens = [](std::string_view text) {
        std::vector<std::string> list;
        for (std::size_t at = 0; (at = text.find_first_not_of(' ', at)) != text.npos;) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            list.emplace_back(text.substr(at, end - at));
            at = end;
        }
        return list;
    };
    // The same bits: a float's sign of zero counts too.
    const auto at_every_split = [&](std::string_view text, auto scan, auto expected) {
        for (std::size_t split = 1; split < text.size(); ++split) {
            split_source bytes(text, split);
            entry::input in(bytes, window);
            for (const std::string& token : tokens(text)) {
                decltype(expected(token)) x{};
                ASSERT_EQ(scan(in, x), ok) << token;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(expected(token)))
                    << token << ", split at " << split;
            }
            EXPECT_EQ(rest_of(in), "x");
        }
    };
    at_every_split(ints, entry::scan_int, [](const std::string& token) {
        return static_cast<int>(std::clamp(std::strtoll(token.c_str(), nullptr, 10), -2147483648ll, 2147483647ll));
    });
    at_every_split(reals, entry::scan_real, [](const std::string& token) { return std::strtof(token.c_str(), nullptr); });
}

// Every byte value just after a run of digits and just before it: only a digit
// continues an integer, and a real takes a point and an exponent mark too; before
// the digits, only white space, a sign, a digit and for a real a point let the read
// take the number. Each case is read a byte at a time, the plain way, and on the
// fast paths, which look at whole words and run only where an earlier read has
// filled the window with the case and enough bytes after it: behind a 5 read
// first, written with 0 to 7 leading zeros, which puts the case at each offset of
// a word in the window.
TEST(reads, every_byte_beside_a_run_of_digits) {
    const std::string tail = std::string(32, ' ') + "9";
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto as_int = [](const std::string& text) {
        return static_cast<int>(std::clamp(std::strtoll(text.c_str(), nullptr, 10), -2147483648ll, 2147483647ll));
    };
    // Reads `text` once as each kind; `number` is the text the read must take as its
    // value, or empty when nothing may be stored, and `rest` what it must leave.
    const auto check = [&](const std::string& case_text, char kind, const std::string& number, const std::string& rest) {
        for (int zeros = -1; zeros < 8; ++zeros) {
            // Alone and a byte at a time; then behind the 5, in one window.
            const std::size_t chunk = zeros < 0 ? 1 : entry::buffer_size;
            const std::string text = zeros < 0 ? case_text : concat({std::string(static_cast<std::size_t>(zeros), '0'), "5 ", case_text});
            memory_source bytes(text, chunk);
            entry::input in(bytes, window);
            if (zeros >= 0) {
                int ahead = 0;
                ASSERT_EQ(entry::scan_int(in, ahead), ok);
                ASSERT_EQ(ahead, 5);
            }
            if (kind == 'd') {
                int x = 1234;
                const scan result = entry::scan_int(in, x);
                ASSERT_EQ(result, number.empty() ? stuck : ok) << text << ", chunk " << chunk;
                ASSERT_EQ(x, number.empty() ? 1234 : as_int(number)) << text << ", chunk " << chunk;
            } else {
                float x = 1234.0f;
                const scan result = entry::scan_real(in, x);
                ASSERT_EQ(result, number.empty() ? stuck : ok) << text << ", chunk " << chunk;
                ASSERT_EQ(x, number.empty() ? 1234.0f : std::strtof(number.c_str(), nullptr)) << text << ", chunk " << chunk;
            }
            ASSERT_EQ(rest_of(in), rest) << text << ", chunk " << chunk;
        }
    };
    for (const std::string_view digits : {"7", "1234567", "12345678", "123456789012345"}) {
        for (int b = 0; b < 256; ++b) {
            const char c[] = {static_cast<char>(b), '\0'};
            const std::string_view byte(c, 1);
            const std::string after = concat({digits, byte, tail});
            const std::string before = concat({byte, digits, tail});
            const std::string longer = concat({digits, byte});
            const std::string byte_and_tail = concat({byte, tail});
            check(after, 'd', is_digit(c[0]) ? longer : std::string(digits), is_digit(c[0]) ? tail : byte_and_tail);
            const bool continues = is_digit(c[0]) || c[0] == '.' || c[0] == 'e' || c[0] == 'E';
            check(after, 'f', is_digit(c[0]) ? longer : std::string(digits), continues ? tail : byte_and_tail);
            const bool starts = is_space(c[0]) || is_digit(c[0]) || c[0] == '+' || c[0] == '-';
            const std::string number = is_space(c[0]) ? std::string(digits) : concat({byte, digits});
            check(before, 'd', starts ? number : "", starts ? tail : before);
            check(before, 'f', starts || c[0] == '.' ? number : "", starts || c[0] == '.' ? tail : before);
        }
    }
    // After the digits of a fraction a second point ends a real too.
    for (const std::string_view digits : {"1.5", "0.1234567", "1234567.1234567"}) {
        for (int b = 0; b < 256; ++b) {
            const char c[] = {static_cast<char>(b), '\0'};
            const std::string_view byte(c, 1);
            const bool continues = is_digit(c[0]) || c[0] == 'e' || c[0] == 'E';
            check(concat({digits, byte, tail}), 'f', is_digit(c[0]) ? concat({digits, byte}) : std::string(digits),
                  continues ? tail : concat({byte, tail}));
        }
    }
}

// A short decimal times a power of ten is one exact operation only while the power
// is exact in a float: up to 10^10. At 10^11 one rounded power and one rounded
// product would give another float for 19e11 or 2147e-11.
TEST(reads, exponents_beside_the_largest_exact_power_of_ten) {
    for (const char* digits : {"3", "19", "2147", "1.5", "0.2147", "1234567"}) {
        for (int power = -14; power <= 14; ++power) {
            const std::string text = concat({digits, "e", std::to_string(power), " "});
            memory_source bytes(text, text.size());
            entry::input in(bytes, window);
            float x = 0;
            ASSERT_EQ(entry::scan_real(in, x), ok) << text;
            EXPECT_EQ(x, std::strtof(text.c_str(), nullptr)) << text;
        }
    }
}

// Every price with up to two decimals below 100,000, and prices with a fraction
// beyond 2^24, where a float holds no fraction at all, are the nearest float.
TEST(reads, every_short_price_is_the_nearest_float) {
    const auto sweep = [](std::uint32_t from, std::uint32_t to) {
        std::string text;
        for (std::uint32_t whole = from; whole < to; ++whole) {
            text.clear();
            for (int cents = 0; cents < 100; ++cents) {
                text += std::to_string(whole);
                text += cents < 10 ? ".0" : ".";
                text += std::to_string(cents);
                text += ' ';
            }
            memory_source bytes(text, text.size());
            entry::input in(bytes, window);
            for (const char* price = text.c_str(); *price != '\0';) {
                char* end = nullptr;
                const float want = std::strtof(price, &end);
                float x = 0;
                ASSERT_EQ(entry::scan_real(in, x), ok);
                ASSERT_EQ(x, want) << std::string_view(price, static_cast<std::size_t>(end - price));
                price = end + 1;
            }
        }
    };
    sweep(0, 100000);
    sweep(1u << 24, (1u << 24) + 2000);
    sweep(1u << 31, (1u << 31) + 2000);
}

// A gigabyte-long token goes through the fixed buffer and is still read exactly.
TEST(reads, gigabyte_token) {
    constexpr std::size_t gigabyte = std::size_t{1} << 30;
    {
        long_source digits("-9", '9', gigabyte, " 7");
        entry::input in(digits, window);
        int x = 0;
        EXPECT_EQ(entry::scan_int(in, x), ok);
        EXPECT_EQ(x, -2147483647 - 1);
        EXPECT_EQ(entry::scan_int(in, x), ok);
        EXPECT_EQ(x, 7);
    }
    {
        // The halfway case is broken by the last digit, a gigabyte after the point.
        long_source digits("16777217.", '0', gigabyte, "1x");
        entry::input in(digits, window);
        float x = 0;
        EXPECT_EQ(entry::scan_real(in, x), ok);
        EXPECT_EQ(x, 16777218.0f);
        EXPECT_EQ(rest_of(in), "x");
    }
    {
        long_source digits("0.", '0', gigabyte, "5e1000000000");
        entry::input in(digits, window);
        float x = 1;
        EXPECT_EQ(entry::scan_real(in, x), ok);
        EXPECT_EQ(x, 0.0f);
    }
}

// Whether a read leaves the input where no later read can take anything: known from
// what the read has seen, however the bytes arrive.
TEST(reads, stalled_only_where_the_read_has_seen_that_nothing_can_follow) {
    const struct {
        std::string_view bytes;
        char kind;
        bool stalled;
    } cases[] = {
        {"", 'd', true},      {"  \n", 'f', true},  {"x", 'd', true},     {"5", 'd', true},
        {"5x", 'd', true},    {"5.", 'd', true},    {"5.", 'f', true},    {"5.5.", 'f', false},
        {"5-", 'd', false},   {"5+", 'f', false},   {"5 ", 'd', false},   {"5\n", 'f', false},
        {"-x", 'd', true},    {"- ", 'd', false},   {"1e", 'f', true},    {"1e+", 'f', true},
        {"4e 1", 'f', false}, {"4e-x", 'f', true},  {"4e", 'd', true},
        {".x", 'f', true},    {".", 'd', true},     {"5\0"sv, 'd', true}, {"5\r\n", 'd', false},
    };
    for (const auto& c : cases)
        for (const std::size_t chunk : {std::size_t{1}, entry::buffer_size}) {
            memory_source bytes(c.bytes, chunk);
            entry::input in(bytes, window);
            int i = 0;
            float f = 0;
            c.kind == 'd' ? (void)entry::scan_int(in, i) : (void)entry::scan_real(in, f);
            EXPECT_EQ(entry::stalled(in, c.kind), c.stalled) << c.bytes << " read as " << c.kind;
        }
}

std::string fixed1(float x) {
    char text[entry::fixed1_size];
    return {text, entry::format_fixed1(x, text)};
}

TEST(format_fixed1, rounds_exactly_and_half_to_even) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},         {-0.0f, "-0.0"},           {2.25f, "2.2"},         {0.75f * 3, "2.2"},
        {2.75f, "2.8"},        {0.05f, "0.1"},            {0.35f, "0.3"},         {-7.5f, "-7.5"},
        {-0.04f, "-0.0"},      {1e-45f, "0.0"},           {13.5f, "13.5"},        {16777216.0f, "16777216.0"},
        {1000000.3125f * 3, "3000001.0"},                 {inf, "inf"},           {-inf, "-inf"},
        // Ties, and values a last bit off a tie.
        {0.25f, "0.2"},        {0.75f, "0.8"},            {1048576.25f, "1048576.2"},
        {1048576.75f, "1048576.8"},                       {std::nextafter(0.25f, 1.0f), "0.3"},
        {std::nextafter(0.25f, 0.0f), "0.2"},             {std::nextafter(0.75f, 0.0f), "0.7"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed1(c.x), c.text) << c.text;
}

#ifdef __GLIBC__
// The C library's "%.1f" on floats spread over every exponent.
TEST(format_fixed1, agrees_with_the_c_library) {
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 9973) {
        const auto x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isnan(x)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(x));
        ASSERT_EQ(fixed1(x), text) << std::hexfloat << x;
    }
}
#endif

// Records what reaches it, and fails every write once `room` bytes are used.
class memory_sink final : public entry::sink {
public:
    explicit memory_sink(std::size_t room) : room_(room) {}
    int write(std::string_view bytes) override {
        ++writes;
        if (bytes.size() > room_) return 28;
        room_ -= bytes.size();
        text += bytes;
        return 0;
    }
    std::string text;
    int writes = 0;

private:
    std::size_t room_;
};

TEST(output, holds_bytes_until_flushed_and_keeps_their_order) {
    memory_sink to(std::string::npos);
    entry::output out(to, window);
    out.put("ab");
    out.put("");
    EXPECT_EQ(to.writes, 0);
    const std::string big(entry::buffer_size + 10, 'x');
    out.put(big);
    out.put("cd");
    out.flush();
    out.flush();
    EXPECT_EQ(to.text, "ab" + big + "cd");
    EXPECT_EQ(to.writes, 3);
    EXPECT_EQ(out.error(), 0);
}

TEST(output, first_failure_is_kept_and_the_rest_dropped) {
    memory_sink to(3);
    entry::output out(to, window);
    out.put("abcd");
    out.flush();
    out.put("e");
    out.flush();
    EXPECT_EQ(out.error(), 28);
    EXPECT_EQ(to.text, "");
    EXPECT_EQ(to.writes, 1);
}

// A write that fails wherever a flush can come (the buffer filled by put or by
// room, a flush before a read waits, the flush at the end), followed by more output
// of every kind: nothing is written past the buffer, which guard bytes behind it
// show, nothing more reaches the sink, and the first error stays.
TEST(output, after_a_failed_write_nothing_goes_past_the_buffer) {
    constexpr std::size_t size = 64, guard = 64;
    const auto by_put = [](entry::output& out) { out.put(std::string(40, 'a')), out.put(std::string(40, 'b')); };
    const auto by_room = [](entry::output& out) {
        out.put(std::string(40, 'a'));
        char* at = out.room(40);
        out.commit(std::fill_n(at, 40, 'b'));
    };
    const auto by_flush = [](entry::output& out) { out.put(std::string(40, 'a')), out.flush(); };
    const struct {
        const char* where;
        void (*fail)(entry::output&);
    } failures[] = {{"the buffer filled by put", by_put}, {"the buffer filled by room", by_room},
                    {"a flush before a read or at the end", by_flush}};
    for (const auto& f : failures) {
        char buffer[size + guard];
        std::fill_n(buffer, sizeof buffer, '#');
        memory_sink to(10);
        entry::output out(to, std::span(buffer, size));
        f.fail(out);
        ASSERT_EQ(out.error(), 28) << f.where;
        for (const std::size_t n : {std::size_t{1}, std::size_t{30}, size, size + 1, 3 * size}) {
            out.put(std::string(n, 'c'));
            char* at = out.room(std::min(n, size));
            out.commit(std::fill_n(at, std::min(n, size), 'd'));
            out.flush();
        }
        EXPECT_EQ(std::string(buffer + size, guard), std::string(guard, '#')) << f.where;
        EXPECT_EQ(out.error(), 28) << f.where;
        EXPECT_EQ(to.writes, 1) << f.where;
        EXPECT_EQ(to.text, "") << f.where;
    }
}

// The window waits for Enter only where the program is alone on a console that both
// its streams are: a double-click. From cmd or PowerShell the shell shares the
// console; through a pipe or a file a stream is not the console.
TEST(console_window, stays_open_only_for_a_program_alone_on_its_console) {
    const struct {
        unsigned long processes;
        bool input_is_console, output_is_console, keeps;
    } cases[] = {
        {1, true, true, true},     // a double-click
        {2, true, true, false},    // from cmd or PowerShell
        {3, true, true, false},    // from a shell started from another
        {0, true, true, false},    // no console to count (the call failed)
        {1, false, true, false},   // input from a file or a pipe
        {1, true, false, false},   // output to a file or a pipe
        {1, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry::keeps_window_open(c.processes, c.input_is_console, c.output_is_console), c.keeps)
            << c.processes << " " << c.input_is_console << " " << c.output_is_console;
}

}  // namespace
