// The number scanner: formatted reads with the rules of the C library's "%d" and
// "%f" over a buffered input.
#pragma once

#include "entry/buffers.hpp"

namespace entry {

// How a read ended.
enum class scan {
    stored,  // a number was taken and stored
    failed,  // a sign or a point was taken, but no number followed
    stuck,   // nothing was taken: the input ends or its next byte begins no number
};

// Leading white space is skipped, the longest text that can still continue a number
// is taken, and the byte after it is left in the input. A number beyond the range
// of int saturates; a real takes the decimal form only, an exponent mark and its
// sign even without digits, and is rounded to the nearest float. A failed read
// leaves `x` as it was.
scan scan_int(input& in, int& x);
scan scan_real(input& in, float& x);

// Whether, right after a read of the kind ('d' or 'f'), no later read can take a
// byte: the input has ended, or its next byte is neither white space nor the start
// of a number. It looks only at what the read has already seen, so it never waits,
// and it answers the same whichever way the bytes arrived.
bool stalled(const input& in, char kind);

}  // namespace entry
