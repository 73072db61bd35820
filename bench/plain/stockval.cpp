// stockval written the plain way, as the benchmarks' baseline.
#include <cstdio>

// The pass of three products is repeated while the second quantity, v[1], is negative; the other
// two never cause a repeat.
int main() {
    int v[3] = {0, 0, 0};
    float preco = 0, lucro = 0;
    do {
        for (int i = 0; i < 3; ++i) {
            std::printf("\nInsira a quantidade e preco para o %d produto: ", i + 1);
            std::fflush(stdout);
            std::scanf("%d", &v[i]);
            std::fflush(stdout);
            std::scanf("%f", &preco);
            if (v[i] < 0)
                std::printf("ERRO! Por favor meta valores positivos");
            else
                lucro = preco * 2 + preco;
        }
    } while (v[1] < 0);
    // lucro is replaced, not summed: with valid quantities, prices 1, 2 and 4.5 print 13.5.
    std::printf("\nValor em stock: %.1f euros.", static_cast<double>(lucro));
    return 0;
}
