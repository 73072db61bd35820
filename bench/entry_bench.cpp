// Microbenchmarks of the library's hot paths on bytes in memory, in bytes per second:
// the scanner on integers of each length, on prices and on long reals, the one-decimal
// formatting, and the output buffer as the prompts use it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "entry/buffers.hpp"
#include "entry/fixed_point.hpp"
#include "entry/scanner.hpp"

namespace {

constexpr std::size_t text_size = 1 << 20;  // far more than the window, so refills count too

// Holds a view and copies no text, so the string must outlive it. Once the bytes run out, read
// returns 0.
class memory_source final : public entry::source {
public:
    explicit memory_source(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(std::span<char> into) override {
        const std::size_t n = std::min(bytes_.size(), into.size());
        std::copy_n(bytes_.data(), n, into.data());
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
};

class null_sink final : public entry::sink {
public:
    // Keeps the pointer visible to the optimizer, so the work of filling the buffer is not dropped
    // as unused.
    int write(std::string_view bytes) override {
        benchmark::DoNotOptimize(bytes.data());
        return 0;
    }
};

// Numbers made by `next`, a blank after each, to about text_size bytes.
template <class Next>
std::string numbers(Next next) {
    std::string text;
    // The size is tested before each number, so the text may run slightly past text_size but
    // always ends in a whole number and its blank.
    while (text.size() < text_size) {
        next(text);
        text += ' ';
    }
    return text;
}

void append(std::string& text, std::uint64_t value) {
    // The longest 64-bit value has 20 digits, so to_chars cannot run out of room here and its
    // error code is not checked.
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Each iteration builds a new source and input over the same text, so it starts again at the first
// byte. The pass stops at the first read that is not stored, so the generators must write only
// numbers that the scan accepts: one refused midway would end the pass there, while the byte count
// still takes in the whole text.
template <class Scan>
void scan_all(benchmark::State& state, const std::string& text, Scan scan) {
    static char window[entry::buffer_size];
    for (auto _ : state) {
        memory_source from(text);
        entry::input in(from, window);
        while (scan(in)) {
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

bool next_int(entry::input& in) {
    int x = 0;
    const bool stored = entry::scan_int(in, x) == entry::scan::stored;
    benchmark::DoNotOptimize(x);
    return stored;
}

bool next_real(entry::input& in) {
    float x = 0;
    const bool stored = entry::scan_real(in, x) == entry::scan::stored;
    benchmark::DoNotOptimize(x);
    return stored;
}

void integers(benchmark::State& state) {
    const auto digits = static_cast<int>(state.range(0));
    // A fixed seed gives the same text each time the library calls this function to settle its
    // iteration count.
    std::mt19937_64 random(1);
    std::uint64_t low = 1;
    for (int k = 1; k < digits; ++k) low *= 10;
    // For 3 digits low is 100 and span 900, which gives 100 to 999.
    const std::uint64_t span = low == 1 ? 9 : low * 9;
    // Ten-digit values stay within int, as the programs' users type them.
    const std::uint64_t top = digits == 10 ? 2147483647 - low : span;
    scan_all(state, numbers([&](std::string& text) { append(text, low + random() % top); }), next_int);
}
BENCHMARK(integers)->DenseRange(1, 10)->ArgName("digits");

// Lengths of 1 to 10 digits, mixed at random.
void mixed_integers(benchmark::State& state) {
    std::mt19937_64 random(5);
    scan_all(state, numbers([&](std::string& text) {
                 std::uint64_t low = 1;
                 for (auto digits = random() % 10; digits > 0; --digits) low *= 10;
                 // With low at 1000000000 the sum can reach 9999999999, so whatever passes the
                 // largest int is cut to 2147483647.
                 append(text, std::min<std::uint64_t>(low + random() % (low * 9), 2147483647));
             }),
             next_int);
}
BENCHMARK(mixed_integers);

void prices(benchmark::State& state) {
    std::mt19937 random(2);
    scan_all(state, numbers([&](std::string& text) {
                 const auto cents = static_cast<std::uint32_t>(random() % 10000000);
                 append(text, cents / 100);
                 // The cents are appended as a plain number, so below 10 they need the zero
                 // written first: 1234505 becomes 12345.05.
                 text += cents % 100 < 10 ? ".0" : ".";
                 append(text, cents % 100);
             }),
             next_real);
}
BENCHMARK(prices);

void long_reals(benchmark::State& state) {
    std::mt19937_64 random(3);
    scan_all(state, numbers([&](std::string& text) {
                 append(text, random() % 1000);
                 text += '.';
                 // Two 64-bit draws side by side make a fraction of up to 40 digits, far more than
                 // a float can hold.
                 append(text, random());
                 append(text, random());
             }),
             next_real);
}
BENCHMARK(long_reals);

void fixed1(benchmark::State& state) {
    std::mt19937 random(4);
    std::vector<float> values(4096);
    // The values are made before the timed loop, so only the formatting is measured.
    for (float& v : values) v = static_cast<float>(random() % 10000000) / 100.0f * 3;
    char text[entry::fixed1_size];
    std::int64_t bytes = 0;
    for (auto _ : state)
        for (float v : values) {
            // format_fixed1 returns the end of what it wrote, so the difference is the length of
            // the text.
            bytes += entry::format_fixed1(v, text) - text;
            benchmark::DoNotOptimize(text);
        }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(fixed1);

// The numbered prompt, as read_values writes it: two texts and a number.
void prompts(benchmark::State& state) {
    static char buffer[4 * entry::buffer_size];
    null_sink to;
    entry::output out(to, buffer);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (int k = 1; k <= 10; ++k) {
            out.put("\nInsira o ");
            // The number is written straight into the output's own buffer, and commit is given the
            // end of its digits. 16 characters are ample for k, which stops at 10.
            char* at = out.room(16);
            out.commit(std::to_chars(at, at + 16, k).ptr);
            out.put(" do valor a guardar: ");
        }
        bytes += 10 * 31 + 1;
    }
    out.flush();
    state.SetBytesProcessed(bytes);
}
BENCHMARK(prompts);

}  // namespace

BENCHMARK_MAIN();
