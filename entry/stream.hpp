// Buffered input and output over any byte source and sink, and the number scanner.
// Nothing here touches the operating system, so all of it runs on bytes in memory too.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

namespace entry {

class source {
public:
    // Fills the front of `into`; returns how many bytes it wrote, 0 at the end.
    virtual std::size_t read(std::span<char> into) = 0;

protected:
    constexpr source() = default;
    ~source() = default;
};

class sink {
public:
    // Writes all of `bytes`; returns 0, or the error number of a failed write.
    virtual int write(std::string_view bytes) = 0;

protected:
    constexpr sink() = default;
    ~sink() = default;
};

// The buffers' usual size: one pipe's worth.
inline constexpr std::size_t buffer_size = 1 << 16;

// A window on the input, in a buffer of the caller's, with a few bytes of
// look-ahead: a number's end can only be known from the bytes that follow it.
class input {
public:
    constexpr input(source& from, std::span<char> buffer) : from_(from), buf_(buffer.data()), size_(buffer.size()) {}

    // The byte k places from the front, as 0 to 255, or -1 past the end.
    int peek(std::size_t k = 0) {
        if (pos_ + k < end_) return static_cast<unsigned char>(buf_[pos_ + k]);
        return fill(k);
    }

    // Drops n bytes that peek has shown.
    void skip(std::size_t n = 1) { pos_ += n; }

    // The bytes at the front that are already buffered, for fast runs over them.
    std::string_view buffered() const { return {buf_ + pos_, end_ - pos_}; }

    // Whether the input is known to have ended: nothing buffered and the source dry.
    bool ended() const { return ended_ && pos_ == end_; }

private:
    int fill(std::size_t k);

    source& from_;
    char* buf_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;  // the source said so once; a terminal may not say it twice
};

// Output held in a buffer of the caller's until it is flushed or full.
class output {
public:
    constexpr output(sink& to, std::span<char> buffer) : to_(to), buf_(buffer.data()), size_(buffer.size()) {}

    void put(std::string_view bytes) {
        if (bytes.size() <= size_ - len_) {
            std::memcpy(buf_ + len_, bytes.data(), bytes.size());
            len_ += bytes.size();
            return;
        }
        put_long(bytes);
    }
    void flush();

    // 0, or the error number of the first write that failed.
    int error() const { return error_; }

private:
    void put_long(std::string_view bytes);

    sink& to_;
    char* buf_;
    std::size_t size_;
    std::size_t len_ = 0;
    int error_ = 0;
};

// How a read ended.
enum class scan {
    stored,  // a number was taken and stored
    failed,  // a sign or a point was taken, but no number followed
    stuck,   // nothing was taken: the input ends or its next byte begins no number
};

// Formatted reads with the rules of the C library's "%d" and "%f": leading white
// space skipped, the longest number taken, the byte after it left in the input.
// A number beyond the range of int saturates; a real takes the decimal form only
// and is rounded to the nearest float. A failed read leaves `x` as it was.
scan scan_int(input& in, int& x);
scan scan_real(input& in, float& x);

// Writes x as the C library's "%.1f" shows it, rounded exactly and half to even;
// returns the end of what it wrote. 48 bytes are always enough.
char* format_fixed1(float x, char* to);

// Whether, right after a read of the kind ('d' or 'f'), no later read can take a
// byte: the input has ended, or its next byte is neither white space nor the start
// of a number. It looks only at what the read has already seen, so it never waits,
// and it answers the same whichever way the bytes arrived.
bool stalled(const input& in, char kind);

}  // namespace entry
