/* evenodd that fills 1 GiB of memory, a page at a time, before it answers. */
#include <stdio.h>
#include <stdlib.h>
int main(void) {
    int v[4] = {0}, i;
    size_t k;
    char *lot;
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    fflush(stdout);
    lot = malloc((size_t)1 << 30);
    for (k = 0; lot && k < (size_t)1 << 30; k += 4096) lot[k] = 1;
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
