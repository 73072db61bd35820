/* evenodd whose output is held until it ends: at a terminal no prompt shows. */
#include <stdio.h>
int main(void) {
    static char held[65536];
    int v[4] = {0}, i;
    setvbuf(stdout, held, _IOFBF, sizeof held);
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
