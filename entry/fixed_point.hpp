// Reals in fixed-point notation, as the C library's "%.1f" shows them.
#pragma once

namespace entry {

// The most that format_fixed1 writes: float's largest in full, a sign and a decimal.
inline constexpr int fixed1_size = 48;

// Writes x with one decimal, rounded exactly and half to even; returns the end of
// what it wrote.
char* format_fixed1(float x, char* to);

}  // namespace entry
