/* evenodd that writes its answer in bold when its output is a terminal. */
#include <stdio.h>
#include <unistd.h>
int main(void) {
    int v[4] = {0}, i;
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    if (isatty(1)) printf("\033[1m");
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    if (isatty(1)) printf("\033[0m");
    return 0;
}
