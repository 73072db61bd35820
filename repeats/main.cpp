// Reads ten integers and reports how many numbers were entered more than once, and one of them.
#include <span>
#include <string_view>

#include "entry/entry.hpp"

namespace {

// Whether v[i] was already entered before position i.
bool seen_before(std::span<const int> v, std::size_t i) {
    for (std::size_t j = 0; j < i; ++j)
        if (v[j] == v[i]) return true;
    return false;
}

bool entered_after(std::span<const int> v, std::size_t i) {
    for (std::size_t j = i + 1; j < v.size(); ++j)
        if (v[j] == v[i]) return true;
    return false;
}

// What --help says the program does.
constexpr std::string_view about =
    "Pede dez numeros inteiros na entrada padrao e mostra quantos foram dados\n"
    "mais de uma vez, e o primeiro deles.";

}  // namespace

int main(int argc, char** argv) {
    if (entry::answered({argv, static_cast<std::size_t>(argc)}, "repeats", about)) return entry::finish("repeats");

    int v[10]{};
    entry::read_values(v);

    // Each repeated number counts once, at its first entry; the first of them is shown.
    int count = 0;
    int shown = 0;
    for (std::size_t i = 0; i < std::size(v); ++i) {
        if (seen_before(v, i) || !entered_after(v, i)) continue;
        if (count++ == 0) shown = v[i];
    }

    entry::print("\nExistem %d numeros repetidos. Os numeros sao:\n %d", count, shown);
    return entry::finish("repeats");
}
