// printf-style messages whose conversions are checked against their arguments, and
// cut into pieces, when the program is compiled: printing then parses nothing.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "entry/fixed_point.hpp"

namespace entry {

// Never defined: a message whose conversions do not match its arguments calls it
// while it is checked at compile time, which stops the compilation with its name.
void message_does_not_match_its_arguments();

// The text before one conversion of a message, and the conversion's own length.
struct piece {
    std::size_t literal;
    std::size_t conversion;
};

// A message with "%d" for an int, "%.1f" for a float and "%s" for a text, checked
// against the arguments' types and cut into pieces when the program is compiled.
template <class... A>
class message {
public:
    consteval message(const char* text) : text_(text) {
        constexpr char kinds[] = {kind_of<A>()..., 0};
        std::size_t n = 0;
        std::size_t from = 0;
        for (std::size_t at = text_.find('%'); at != text_.npos; at = text_.find('%', from)) {
            const auto rest = text_.substr(at + 1);
            const char kind = rest.starts_with("d") ? 'd' : rest.starts_with(".1f") ? 'f'
                              : rest.starts_with("s") ? 's' : 0;
            if (kind == 0 || n == sizeof...(A) || kind != kinds[n]) message_does_not_match_its_arguments();
            pieces_[n++] = {at - from, kind == 'f' ? 4u : 2u};
            from = at + pieces_[n - 1].conversion;
        }
        if (n != sizeof...(A)) message_does_not_match_its_arguments();
    }

    // The most bytes that the message can take with these arguments.
    constexpr std::size_t most(const A&... a) const { return (text_.size() + ... + widest(a)); }

    // Hands the message's bytes, the arguments in their places, to put(std::string_view)
    // in order. The pieces are known when the program is compiled, so where this is
    // inlined their copies are too.
    template <class Put>
    void each_piece(Put put, const A&... a) const {
        std::size_t at = 0;
        std::size_t k = 0;
        [[maybe_unused]] const auto one = [&](const auto& value) {
            put(std::string_view(text_.data() + at, pieces_[k].literal));  // substr could throw
            at += pieces_[k].literal + pieces_[k].conversion;
            ++k;
            char number[fixed1_size];
            put(formatted(value, number));
        };
        (one(a), ...);
        put(std::string_view(text_.data() + at, text_.size() - at));
    }

private:
    template <class T>
    static consteval char kind_of() {
        return std::is_same_v<T, int> ? 'd' : std::is_same_v<T, float> ? 'f' : 's';
    }

    static constexpr std::size_t widest(int) { return 11; }
    static constexpr std::size_t widest(float) { return fixed1_size; }
    static constexpr std::size_t widest(std::string_view text) { return text.size(); }

    static std::string_view formatted(int value, char* to) {
        return {to, static_cast<std::size_t>(std::to_chars(to, to + fixed1_size, value).ptr - to)};
    }
    static std::string_view formatted(float value, char* to) {
        return {to, static_cast<std::size_t>(format_fixed1(value, to) - to)};
    }
    static std::string_view formatted(std::string_view text, char*) { return text; }

    std::string_view text_;
    std::array<piece, sizeof...(A)> pieces_{};
};

}  // namespace entry
