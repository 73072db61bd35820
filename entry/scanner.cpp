#include "entry/scanner.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "entry/exact_float.hpp"

namespace entry {

namespace {

constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

int skip_space(input& in) {
    int c;
    while (is_space(c = in.peek())) in.skip();
    return c;
}

// Eight digits at a time. The fast paths below look at whole words of the
// buffered window, and so run only where the window holds every byte that they
// look at, the byte that ends the number among them: what they take is then
// exactly what the byte loops would take. Elsewhere, as at a window's edge, the
// byte loops do the work. The tests compare both ways at every split point.

// Eight bytes of the window, the first in the lowest place, on either byte order.
std::uint64_t load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

constexpr std::uint64_t each_byte(std::uint64_t b) { return 0x0101010101010101u * b; }

// How many of the word's bytes, from the first, are decimal digits.
int leading_digits(std::uint64_t word) {
    // A digit's high half is 3 and its low half, plus 6, stays below 16; neither
    // test carries from one byte into the next.
    const std::uint64_t other = ((word & each_byte(0xf0)) ^ each_byte(0x30)) |
                                (((word & each_byte(0x0f)) + each_byte(0x06)) & each_byte(0xf0));
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The value of the word's first n digits, 1 <= n <= 8.
std::uint32_t digits_value(std::uint64_t word, int n) {
    // Shifted to the top, with zeros below: the bytes after the digits fall out,
    // and no digit borrowed from them when '0' was taken off each byte.
    word = (word - each_byte('0')) << (64 - 8 * n);
    word = (word * 10 + (word >> 8)) & 0x00ff00ff00ff00ffu;     // pairs of digits
    word = (word * 100 + (word >> 16)) & 0x0000ffff0000ffffu;   // fours
    return static_cast<std::uint32_t>(word * 10000 + (word >> 32));  // eight
}

constexpr std::uint32_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Takes the run of digits at the front, handing it to `take` a buffered piece at a
// time; returns the byte after it.
template <class Take>
int take_digits(input& in, Take take) {
    for (;;) {
        const std::string_view window = in.buffered();
        std::size_t n = 0;
        while (n < window.size() && is_digit(window[n])) ++n;
        take(window.substr(0, n));
        in.skip(n);
        const int c = in.peek();
        if (!is_digit(c)) return c;
    }
}

// Every boundary between two roundings to float is a decimal of at most 113
// significant digits. Digits kept beyond that, plus one more standing for
// whatever nonzero digits were dropped, round exactly as the whole number does.
constexpr std::size_t kept_digits = 120;

// Beyond these powers of ten the float is infinite or zero, whatever the digits.
constexpr std::int64_t exponent_limit = 1'000'000'000'000;

// The float nearest to 0.digits x 10^exponent. strtof rounds correctly, and the
// text it is given here is short whatever the length of the number read.
float nearest_float(std::string_view digits, bool dropped, std::int64_t exponent) {
    if (digits.empty() || exponent < -60) return 0.0f;
    if (exponent > 60) return std::numeric_limits<float>::infinity();

    // Most prices are short: up to 7 digits are exact in a float, and so is every
    // power of ten up to 10^10, so one multiplication or division rounds correctly.
    const std::int64_t scale = exponent - static_cast<std::int64_t>(digits.size());
    if (digits.size() <= 7 && !dropped && scale >= -10 && scale <= 10) {
        constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        std::uint32_t whole = 0;
        for (char d : digits) whole = whole * 10 + static_cast<std::uint32_t>(d - '0');
        const auto value = static_cast<float>(whole);
        const float scaled = scale >= 0 ? value * powers[scale] : value / powers[-scale];
        return scaled;
    }
    char text[kept_digits + 32] = "0.";
    char* end = std::copy(digits.begin(), digits.end(), text + 2);
    if (dropped) *end++ = '1';
    *end++ = 'e';
    *std::to_chars(end, std::end(text) - 1, exponent).ptr = '\0';
    return std::strtof(text, nullptr);  // beyond float's range: infinity, or the rounded tiny value
}

// What a fast path took from the front of the window: how many bytes, and the value.
template <class T>
struct taken {
    std::size_t bytes = 0;
    T value{};
};

// At most four blanks and a sign before a number are taken on the fast paths; more
// go the plain way. With the longest number they take, the byte that ends it lies
// at index 20, so a window of 24 bytes holds every byte that they look at.
constexpr std::size_t fast_window = 24;

std::size_t blanks_and_sign(const char* p, bool& negative) {
    std::size_t at = 0;
    while (at < 4 && is_space(p[at])) ++at;
    negative = p[at] == '-';
    return at + (negative || p[at] == '+');
}

// An integer of up to 15 digits, which 64 bits hold, saturated to int.
std::optional<taken<int>> fast_int(std::string_view window) {
    if (window.size() < fast_window) return {};
    bool negative = false;
    const std::size_t at = blanks_and_sign(window.data(), negative);
    const std::uint64_t high = load8(window.data() + at);
    const int first = leading_digits(high);
    if (first == 0) return {};
    std::uint64_t magnitude = digits_value(high, first);
    int second = 0;
    if (first == 8) {
        const std::uint64_t low = load8(window.data() + at + 8);
        second = leading_digits(low);
        if (second == 8) return {};
        if (second > 0) magnitude = magnitude * powers_of_ten[second] + digits_value(low, second);
    }
    const auto limited = static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, negative ? 2147483648u : 2147483647u));
    return taken<int>{at + static_cast<std::size_t>(first + second), static_cast<int>(negative ? -limited : limited)};
}

// A short decimal, such as most prices: at most 7 digits before the point and 7
// after, no exponent mark, and all its digits together a whole number m up to 2^24.
// Both m and 10^k are then floats exactly, so the one division m / 10^k rounds to
// the float nearest the decimal.
std::optional<taken<float>> fast_real(std::string_view window) {
    if (window.size() < fast_window) return {};
    bool negative = false;
    const char* p = window.data();
    std::size_t used = blanks_and_sign(p, negative);
    const std::uint64_t high = load8(p + used);
    const int whole = leading_digits(high);
    if (whole == 8) return {};
    std::uint64_t m = whole > 0 ? digits_value(high, whole) : 0;  // up to 14 digits
    used += static_cast<std::size_t>(whole);
    int fraction = 0;
    if (p[used] == '.') {
        const std::uint64_t low = load8(p + used + 1);
        fraction = leading_digits(low);
        if (fraction == 8) return {};
        if (fraction > 0) m = m * powers_of_ten[fraction] + digits_value(low, fraction);
        used += 1 + static_cast<std::size_t>(fraction);
    }
    if (whole + fraction == 0 || p[used] == 'e' || p[used] == 'E' || m > (1u << 24)) return {};
    const float value = static_cast<float>(m) / static_cast<float>(powers_of_ten[fraction]);
    return taken<float>{used, negative ? -value : value};
}

// The plain way, a byte at a time, from wherever the window ends. It is kept out of
// line, so that the fast paths need none of its registers.
[[gnu::noinline]] scan plain_int(input& in, int& x) {
    int c = skip_space(in);
    const bool negative = c == '-';
    const bool sign = negative || c == '+';
    if (sign) {
        in.skip();
        c = in.peek();
    }
    if (!is_digit(c)) return sign ? scan::failed : scan::stuck;

    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    take_digits(in, [&](std::string_view run) {
        for (std::size_t k = 0; k < run.size() && magnitude < limit; ++k)
            magnitude = std::min(magnitude * 10 + static_cast<unsigned>(run[k] - '0'), limit);
    });
    x = static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude)
                                  : static_cast<std::int64_t>(magnitude));
    return scan::stored;
}

[[gnu::noinline]] scan plain_real(input& in, float& x) {
    int c = skip_space(in);
    const bool negative = c == '-';
    bool taken = negative || c == '+';
    if (taken) {
        in.skip();
        c = in.peek();
    }

    // The number is read as 0.digits x 10^exponent, leading zeros left out.
    char digits[kept_digits];
    std::size_t count = 0;
    bool dropped = false;  // a nonzero digit beyond those kept
    bool any = false;
    std::int64_t exponent = 0;
    const auto add = [&](std::string_view run, bool fraction) {
        any = any || !run.empty();
        if (count == 0) {
            std::size_t zeros = 0;
            while (zeros < run.size() && run[zeros] == '0') ++zeros;
            if (fraction) exponent -= static_cast<std::int64_t>(zeros);
            run.remove_prefix(zeros);
        }
        if (!fraction) exponent += static_cast<std::int64_t>(run.size());
        const std::size_t kept = std::min(run.size(), kept_digits - count);
        for (std::size_t k = 0; k < kept; ++k) digits[count++] = run[k];
        if (kept < run.size() && !dropped) dropped = run.find_first_not_of('0', kept) != run.npos;
    };
    c = take_digits(in, [&](std::string_view run) { add(run, false); });
    if (c == '.') {
        in.skip();
        taken = true;
        c = take_digits(in, [&](std::string_view run) { add(run, true); });
    }
    if (!any) return taken ? scan::failed : scan::stuck;

    // An exponent mark can still continue the number, and so can a sign behind it,
    // so the read takes them; without digits behind them the exponent is 0.
    if (c == 'e' || c == 'E') {
        in.skip();
        const int sign = in.peek();
        if (sign == '+' || sign == '-') in.skip();
        if (is_digit(in.peek())) {
            std::int64_t power = 0;
            take_digits(in, [&](std::string_view run) {
                for (std::size_t k = 0; k < run.size() && power < exponent_limit; ++k)
                    power = std::min(power * 10 + (run[k] - '0'), exponent_limit);
            });
            exponent += sign == '-' ? -power : power;
        }
    }

    const float value = nearest_float(std::string_view(digits, count), dropped, exponent);
    x = negative ? -value : value;
    return scan::stored;
}

// The fast path where the window allows it, the plain way everywhere else.
template <class T>
scan fast_or_plain(input& in, T& x, std::optional<taken<T>> (*fast)(std::string_view), scan (*plain)(input&, T&)) {
    if (const auto done = fast(in.buffered())) {
        in.skip(done->bytes);
        x = done->value;
        return scan::stored;
    }
    return plain(in, x);
}

}  // namespace

scan scan_int(input& in, int& x) { return fast_or_plain(in, x, fast_int, plain_int); }

scan scan_real(input& in, float& x) { return fast_or_plain(in, x, fast_real, plain_real); }

bool stalled(const input& in, char kind) {
    if (in.ended()) return true;
    const std::string_view next = in.buffered();
    if (next.empty()) return false;
    const char c = next.front();
    const bool starts = is_digit(c) || c == '+' || c == '-' || (kind == 'f' && c == '.');
    return !starts && !is_space(c);
}

}  // namespace entry
