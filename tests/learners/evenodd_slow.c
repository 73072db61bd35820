/* A right evenodd that takes 0.6 s over its answer when the first value is 10. */
#include <stdio.h>
#include <time.h>
int main(void) {
    int v[4] = {0}, i;
    struct timespec pause = {0, 600000000};
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    if (v[0] == 10) nanosleep(&pause, 0);
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
