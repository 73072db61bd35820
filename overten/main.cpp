// Reads five integers and shows each one that is greater than 10, in entry order.
#include <string_view>

#include "entry/entry.hpp"

namespace {

// What --help says the program does.
constexpr std::string_view about =
    "Pede cinco numeros inteiros na entrada padrao e mostra cada um que seja\n"
    "maior do que 10, pela ordem em que foram dados.";

}  // namespace

int main(int argc, char** argv) {
    if (entry::answered({argv, static_cast<std::size_t>(argc)}, "overten", about)) return entry::finish("overten");

    int v[5]{};
    entry::read_values(v);

    for (int x : v)
        if (x > 10) entry::print("\nNumeros acima de 10: %d", x);
    return entry::finish("overten");
}
