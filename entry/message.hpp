// printf-style messages whose conversions are checked against their arguments, and
// cut into pieces, when the program is compiled: printing then parses nothing.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace entry {

// One argument of print: an int for "%d", a float for "%.1f", a text for "%s".
class arg {
public:
    constexpr arg(int v) : kind_('d'), int_(v) {}
    constexpr arg(float v) : kind_('f'), real_(v) {}
    constexpr arg(std::string_view v) : kind_('s'), text_(v) {}

    char kind() const { return kind_; }
    int as_int() const { return int_; }
    float as_real() const { return real_; }
    std::string_view as_text() const { return text_; }

private:
    char kind_;
    int int_ = 0;
    float real_ = 0;
    std::string_view text_;
};

// Never defined: a message whose conversions do not match its arguments calls it
// while it is checked at compile time, which stops the compilation with its name.
void message_does_not_match_its_arguments();

// The text before one conversion of a message, and the conversion's own length.
struct piece {
    std::size_t literal;
    std::size_t conversion;
};

// A printf-style message whose conversions are checked against the arguments'
// types, and cut into pieces, when the program is compiled.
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

    std::string_view text() const { return text_; }
    std::span<const piece> pieces() const { return pieces_; }

private:
    template <class T>
    static consteval char kind_of() {
        return std::is_same_v<T, int> ? 'd' : std::is_same_v<T, float> ? 'f' : 's';
    }

    std::string_view text_;
    std::array<piece, sizeof...(A)> pieces_{};
};

}  // namespace entry
