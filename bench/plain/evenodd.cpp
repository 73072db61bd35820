// evenodd written the plain way, as the benchmarks' baseline.
#include <cstdio>

int main() {
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        std::printf("\nInsira o %d do valor a guardar: ", i + 1);
        std::fflush(stdout);
        std::scanf("%d", &v[i]);
    }
    std::printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    std::printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
