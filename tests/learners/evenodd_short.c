/* evenodd that keeps its values in short, 16 bits. */
#include <stdio.h>
int main(void) {
    short v[4] = {0}; int i;
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%hd", &v[i]);
    }
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
