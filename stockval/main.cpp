// Asks for a quantity and a price for each of three products and shows a value in euros.
// The entry runs again while the second product's quantity is negative.
#include "entry/entry.hpp"

int main() {
    int v[3]{};
    float preco = 0.0f;
    float lucro = 0.0f;
    do {
        for (int i = 0; i < 3; ++i) {
            entry::print("\nInsira a quantidade e preco para o %d produto: ", i + 1);
            entry::read_int(v[i]);
            entry::read_real(preco);
            if (v[i] < 0)
                entry::print("ERRO! Por favor meta valores positivos");
            else
                lucro = preco * 2 + preco;  // preco * 2 is exact, or infinite as the sum is: 3 x preco rounded once
        }
        // No read can take anything more: another pass would repeat this one forever.
        if (v[1] < 0 && entry::stalled()) return entry::finish("stockval", 1);
    } while (v[1] < 0);

    entry::print("\nValor em stock: %.1f euros.", lucro);
    return entry::finish("stockval");
}
