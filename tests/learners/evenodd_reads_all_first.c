/* evenodd that reads all of its input before it asks for any value, then takes
   the values from what it read. */
#include <stdio.h>
int main(void) {
    static char all[65536];
    int v[4] = {0};
    int i, at = 0, used = 0;
    size_t n = fread(all, 1, sizeof all - 1, stdin);
    all[n] = '\0';
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        if (sscanf(all + at, "%d%n", &v[i], &used) == 1) at += used;
    }
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
