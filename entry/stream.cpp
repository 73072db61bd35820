#include "entry/stream.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// A float operation must round once, to float, for reals to be read exactly.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not carry extra precision");

namespace entry {

int input::fill(std::size_t k) {
    if (ended_) return -1;
    if (pos_ > 0) {
        std::memmove(buf_, buf_ + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    while (end_ <= k) {
        const std::size_t got = from_.read(std::span(buf_ + end_, size_ - end_));
        if (got == 0) {
            ended_ = true;
            return -1;
        }
        end_ += got;
    }
    return static_cast<unsigned char>(buf_[k]);
}

void output::put_long(std::string_view bytes) {
    flush();
    if (bytes.size() > size_) {
        if (error_ == 0) error_ = to_.write(bytes);
        return;
    }
    std::memcpy(buf_, bytes.data(), bytes.size());
    len_ = bytes.size();
}

void output::flush() {
    if (len_ == 0) return;
    // After a failed write the rest is dropped: the failure is reported at the end.
    if (error_ == 0) error_ = to_.write(std::string_view(buf_, len_));
    len_ = 0;
}

namespace {

constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

int skip_space(input& in) {
    int c;
    while (is_space(c = in.peek())) in.skip();
    return c;
}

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
        return scale >= 0 ? value * powers[scale] : value / powers[-scale];
    }
    char text[kept_digits + 32] = "0.";
    char* end = std::copy(digits.begin(), digits.end(), text + 2);
    if (dropped) *end++ = '1';
    *end++ = 'e';
    *std::to_chars(end, std::end(text) - 1, exponent).ptr = '\0';
    return std::strtof(text, nullptr);  // beyond float's range: infinity, or the rounded tiny value
}

// Writes the decimal digits of n x 2^power, doubling a decimal number power times.
char* format_scaled(std::uint64_t n, int power, char* to) {
    char digits[48];  // least significant first; float's largest has 39
    int count = 0;
    do {
        digits[count++] = static_cast<char>(n % 10);
        n /= 10;
    } while (n != 0);
    for (int k = 0; k < power; ++k) {
        int carry = 0;
        for (int d = 0; d < count; ++d) {
            const int twice = digits[d] * 2 + carry;
            digits[d] = static_cast<char>(twice % 10);
            carry = twice / 10;
        }
        if (carry) digits[count++] = static_cast<char>(carry);
    }
    while (count > 0) *to++ = static_cast<char>('0' + digits[--count]);
    return to;
}

}  // namespace

scan scan_int(input& in, int& x) {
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

scan scan_real(input& in, float& x) {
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

char* format_fixed1(float x, char* to) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    if (bits >> 31) *to++ = '-';
    const std::uint32_t biased = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;
    if (biased == 0xff) return std::copy_n(fraction ? "nan" : "inf", 3, to);

    // |x| = significand x 2^power exactly.
    const std::uint64_t significand = biased ? fraction | 0x800000 : fraction;
    const int power = biased ? static_cast<int>(biased) - 150 : -149;
    if (power >= 0) {
        to = format_scaled(significand, power, to);
        return std::copy_n(".0", 2, to);
    }
    // Tenths: significand x 10 / 2^-power, rounded half to even. Below 2^-29 the
    // significand x 10 is less than half of 2^-power, so it rounds to 0.
    const int shift = -power;
    std::uint64_t tenths = 0;
    if (shift < 32) {
        const std::uint64_t scaled = significand * 10;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        tenths = scaled >> shift;
        if (rest > half || (rest == half && tenths % 2 == 1)) ++tenths;
    }
    to = format_scaled(tenths / 10, 0, to);
    *to++ = '.';
    *to++ = static_cast<char>('0' + tenths % 10);
    return to;
}

bool stalled(const input& in, char kind) {
    if (in.ended()) return true;
    const std::string_view next = in.buffered();
    if (next.empty()) return false;
    const char c = next.front();
    const bool starts = is_digit(c) || c == '+' || c == '-' || (kind == 'f' && c == '.');
    return !starts && !is_space(c);
}

}  // namespace entry
