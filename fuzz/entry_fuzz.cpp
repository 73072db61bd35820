// Differential fuzzer: every read of the scanner must agree with the C library's own
// "%d" and "%f" on the same bytes (same success, same value, same bytes left), wherever
// the two follow the same rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "entry/buffers.hpp"
#include "entry/scanner.hpp"

namespace {

class memory_source final : public entry::source {
public:
    memory_source(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    std::size_t read(std::span<char> into) override {
        std::size_t n = bytes_.size() - given_;
        if (n > chunk_) n = chunk_;
        if (n > into.size()) n = into.size();
        std::memcpy(into.data(), bytes_.data() + given_, n);
        given_ += n;
        return n;
    }
    std::size_t given() const { return given_; }

private:
    std::string_view bytes_;
    std::size_t chunk_;
    std::size_t given_ = 0;
};

constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where the C library reads the number at the front by rules of its own: a value
// beyond int, words for infinity or not-a-number, or the hexadecimal form.
bool outside_shared_rules(std::string_view rest, char kind) {
    std::size_t k = 0;
    const auto at = [&](std::size_t i) { return i < rest.size() ? rest[i] : '\0'; };
    while (k < rest.size() && is_space(rest[k])) ++k;
    const bool negative = at(k) == '-';
    if (at(k) == '+' || at(k) == '-') ++k;
    if (kind == 'd') {
        while (at(k) == '0') ++k;
        std::uint64_t value = 0;
        for (int digits = 0; k < rest.size() && is_digit(rest[k]); ++k, ++digits) {
            if (digits == 11) return true;
            value = value * 10 + static_cast<unsigned>(rest[k] - '0');
        }
        return value > (negative ? 2147483648u : 2147483647u);
    }
    const char first = at(k);
    if (std::strchr("iInN", first) && first != '\0') return true;
    return first == '0' && (at(k + 1) == 'x' || at(k + 1) == 'X');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const unsigned kinds = data[0] | (unsigned{data[1]} << 8);  // bit k set: read k is a real
    const std::size_t chunk = data[2] >= 128 ? entry::buffer_size : 1 + data[2] % 8;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    memory_source from(bytes, chunk);
    static char window[entry::buffer_size];
    entry::input in(from, window);
    char copy[1] = {0};
    FILE* c = bytes.empty() ? fmemopen(copy, 1, "r") : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (c == nullptr) std::abort();
    if (bytes.empty()) std::fgetc(c);  // an empty stream: take the one byte fmemopen needs

    for (int step = 0; step < 16; ++step) {
        const std::size_t ours = from.given() - in.buffered().size();
        const long theirs = std::ftell(c) - (bytes.empty() ? 1 : 0);
        if (static_cast<long>(ours) != theirs) {
            std::fprintf(stderr, "step %d: we are at %zu, the C library at %ld\n", step, ours, theirs);
            std::abort();
        }
        const char kind = (kinds >> step) & 1 ? 'f' : 'd';
        if (outside_shared_rules(bytes.substr(ours), kind)) break;
        if (kind == 'd') {
            int a = 12345, b = 12345;
            const bool stored = entry::scan_int(in, a) == entry::scan::stored;
            const bool matched = std::fscanf(c, "%d", &b) == 1;
            if (stored != matched || a != b) {
                std::fprintf(stderr, "step %d %%d: we %d %d, the C library %d %d\n", step, stored, a, matched, b);
                std::abort();
            }
        } else {
            float a = 12345.0f, b = 12345.0f;
            const bool stored = entry::scan_real(in, a) == entry::scan::stored;
            const bool matched = std::fscanf(c, "%f", &b) == 1;
            if (stored != matched || std::memcmp(&a, &b, sizeof a) != 0) {
                std::fprintf(stderr, "step %d %%f: we %d %a, the C library %d %a\n", step, stored, double(a), matched,
                             double(b));
                std::abort();
            }
        }
    }
    std::fclose(c);
    return 0;
}
