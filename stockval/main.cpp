// Asks for a quantity and a price for each of three products and shows a value in euros.
// The entry runs again while the second product's quantity is negative.
#include <cfloat>

#include "entry/entry.hpp"

// The value is three times a float price rounded once to float, never wider.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not carry extra precision");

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
                lucro = preco * 2 + preco;
        }
        // No read can take anything more: another pass would repeat this one forever.
        if (v[1] < 0 && entry::stalled()) return entry::finish("stockval", 1);
    } while (v[1] < 0);

    entry::print("\nValor em stock: %.1f euros.", lucro);
    return entry::finish("stockval");
}
