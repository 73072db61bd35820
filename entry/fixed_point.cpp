#include "entry/fixed_point.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace entry {
namespace {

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

char* format_fixed1(float x, char* to) {
    std::uint32_t bits;  // std::bit_cast, where every standard library has it
    std::memcpy(&bits, &x, sizeof bits);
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

}  // namespace entry
