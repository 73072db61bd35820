// Reads four integers and shows the even and the odd positions as (position, content) pairs.
#include <string_view>

#include "entry/entry.hpp"

namespace {

// What --help says the program does.
constexpr std::string_view about =
    "Pede quatro numeros inteiros na entrada padrao e mostra os das posicoes\n"
    "pares e os das posicoes impares, como pares (posicao, conteudo).";

}  // namespace

int main(int argc, char** argv) {
    if (entry::answered({argv, static_cast<std::size_t>(argc)}, "evenodd", about)) return entry::finish("evenodd");

    int v[4]{};
    entry::read_values(v);

    entry::print("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    entry::print("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return entry::finish("evenodd");
}
