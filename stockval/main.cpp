// Asks for a quantity and a price for each of three products and shows a value in euros.
// The entry runs again while the second product's quantity is negative.
#include <string_view>

#include "entry/entry.hpp"

namespace {

// What --help says the program does.
constexpr std::string_view about =
    "Pede a quantidade e o preco de tres produtos na entrada padrao e mostra o\n"
    "valor em stock, em euros: tres vezes o preco do ultimo produto aceite.";

}  // namespace

int main(int argc, char** argv) {
    if (entry::answered({argv, static_cast<std::size_t>(argc)}, "stockval", about)) return entry::finish("stockval");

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
        if (v[1] < 0 && entry::stalled()) {
            entry::stopped("uma segunda quantidade que nao seja negativa");
            return entry::finish("stockval", 1);
        }
    } while (v[1] < 0);

    entry::print("\nValor em stock: %.1f euros.", lucro);
    return entry::finish("stockval");
}
