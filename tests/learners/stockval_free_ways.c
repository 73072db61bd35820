/* A right stockval in the ways its rules leave free: nothing preset, each read
   on its own, and a run that can no longer finish ends with status 0, quietly. */
#include <stdio.h>
int main(void) {
    int v[3], i;
    float preco, lucro;
    do {
        for (i = 0; i < 3; i++) {
            printf("\nInsira a quantidade e preco para o %d produto: ", i + 1);
            scanf("%d", &v[i]);
            scanf("%f", &preco);
            if (v[i] < 0)
                printf("ERRO! Por favor meta valores positivos");
            else
                lucro = preco * 2 + preco;
        }
        if (v[1] < 0 && feof(stdin)) return 0;
    } while (v[1] < 0);
    printf("\nValor em stock: %.1f euros.", lucro);
    return 0;
}
