/*
 * Refills the input window and empties the output buffer, keeping totals for the bytes already
 * discarded so that a position needs a count over the current buffer only.
 */
#include "entry/buffers.hpp"

#include <algorithm>

namespace entry {

input::place input::where() const {
    const std::string_view seen(buf_, pos_);
    const std::size_t last = seen.rfind('\n');
    const auto lines = static_cast<std::size_t>(std::count(seen.begin(), seen.end(), '\n'));
    return {lines_ + lines + 1, (last == seen.npos ? column_ + pos_ : pos_ - last - 1) + 1, before_ + pos_};
}

int input::fill() {
    if (ended_) return -1;
    const std::string_view gone(buf_, end_);
    const std::size_t last = gone.rfind('\n');
    lines_ += static_cast<std::size_t>(std::count(gone.begin(), gone.end(), '\n'));
    // With a break in the old buffer the count restarts after it: "ab\ncd" has end_ 5 and last 2,
    // leaving 2, so the next byte is in column 3.
    column_ = last == gone.npos ? column_ + end_ : end_ - last - 1;
    before_ += end_;
    pos_ = end_ = 0;
    const std::size_t got = from_.read(std::span(buf_, size_));
    if (got == 0) {
        ended_ = true;
        return -1;
    }
    end_ = got;
    return static_cast<unsigned char>(buf_[0]);
}

void output::put_long(std::string_view bytes) {
    flush();
    // Bytes larger than the whole buffer go straight to the sink, after the flush that keeps their
    // order.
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

}  // namespace entry
