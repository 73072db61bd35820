// Buffered input and output over any byte source and sink. Nothing here touches the
// operating system, so all of it runs on bytes in memory too.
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

// A window on the input, in a buffer of the caller's.
class input {
public:
    constexpr input(source& from, std::span<char> buffer) : from_(from), buf_(buffer.data()), size_(buffer.size()) {}

    // The byte at the front, as 0 to 255, or -1 at the end. It waits for the source
    // only when nothing is buffered.
    int peek() {
        if (pos_ < end_) return static_cast<unsigned char>(buf_[pos_]);
        return fill();
    }

    // Drops n bytes that peek or buffered has shown.
    void skip(std::size_t n = 1) { pos_ += n; }

    // The bytes at the front that are already buffered, for fast runs over them.
    std::string_view buffered() const { return {buf_ + pos_, end_ - pos_}; }

    // Whether the input is known to have ended: nothing buffered and the source dry.
    bool ended() const { return ended_ && pos_ == end_; }
    // The front byte's line and column, both from 1, and its offset from the start.
    struct place {
        std::size_t line, column, offset;
    };
    place where() const;
    // The front byte's offset alone, at no cost.
    std::size_t offset() const { return before_ + pos_; }
    // The byte `back` places before the front, 0 to 255, or -1 when it is no
    // longer buffered.
    int behind(std::size_t back) const {
        return back <= pos_ ? static_cast<unsigned char>(buf_[pos_ - back]) : -1;
    }

private:
    int fill();

    source& from_;
    char* buf_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;  // the source said so once; a terminal may not say it twice
    // Of the buffers before this one: their bytes, line ends, and the bytes after
    // the last of those. Counted once a buffer, at a refill, not at every read.
    std::size_t before_ = 0, lines_ = 0, column_ = 0;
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

    std::size_t capacity() const { return size_; }

    // Room for at least n bytes at the end of the buffer, flushed first if need be,
    // to be written in place and then kept with `commit`; n is at most the buffer's size.
    char* room(std::size_t n) {
        if (n > size_ - len_) flush();
        return buf_ + len_;
    }
    void commit(char* end) { len_ = static_cast<std::size_t>(end - buf_); }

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

}  // namespace entry
