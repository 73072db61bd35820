/* A right evenodd that calls the maths library, which a C compiler links only
   when asked (-lm): a source of its own, not built with the fixtures, and whole,
   since a compiler in the jail sees this folder alone. */
#include <math.h>
#include <stdio.h>
int main(void) {
    int v[4] = {0};
    int i;
    volatile double d;
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        if (scanf("%d", &v[i]) != 1) {
        }
    }
    d = v[0];
    if (cbrt(d) > 1e300) return 1;
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
