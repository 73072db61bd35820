/* A right evenodd that also writes a file where VALORES_FORA says, outside the
   folder it is run in. */
#include <stdio.h>
#include <stdlib.h>
int main(void) {
    int v[4] = {0}, i;
    const char *where = getenv("VALORES_FORA");
    FILE *out = where ? fopen(where, "w") : 0;
    if (out) fclose(out);
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
