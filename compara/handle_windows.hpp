// A Windows handle, closed when it goes.
#pragma once

#include <utility>

#include <windows.h>

namespace compara {

// Sole owner of one handle or none, where null means none; a move empties its source, so two
// objects never close the same handle.
class handle {
public:
    handle() = default;
    // CreateFile fails with INVALID_HANDLE_VALUE, other calls with null: one empty state covers
    // both.
    explicit handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    handle(handle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    handle& operator=(handle&& other) noexcept {
        // The exchange empties the source before reset closes anything, so a self-move keeps its
        // handle open.
        reset(std::exchange(other.h_, nullptr));
        return *this;
    }
    ~handle() { reset(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void reset(HANDLE h = nullptr) {
        if (h_) CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = nullptr;
};

}  // namespace compara
