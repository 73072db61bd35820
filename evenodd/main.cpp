// Reads four integers and shows the even and the odd positions as (position, content) pairs.
#include "entry/entry.hpp"

int main() {
    int v[4]{};
    entry::read_values(v);

    entry::print("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    entry::print("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return entry::finish("evenodd");
}
