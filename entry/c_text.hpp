// A NUL-terminated copy of a short text, for the operating system's calls.
#pragma once

#include <algorithm>
#include <string_view>

namespace entry {

class c_text {
public:
    explicit c_text(std::string_view text) : fits_(text.size() < sizeof text_) {
        *std::copy_n(text.data(), fits_ ? text.size() : 0, text_) = '\0';
    }
    bool fits() const { return fits_; }
    char* get() { return text_; }

private:
    bool fits_;
    char text_[512];
};

}  // namespace entry
