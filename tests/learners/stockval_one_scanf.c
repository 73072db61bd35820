/* stockval that reads a quantity and a price with one scanf("%d %f"): when the
   quantity fails, the price is not read. */
#include <stdio.h>
int main(void) {
    int v[3] = {0}, i;
    float preco = 0, lucro = 0;
    do {
        for (i = 0; i < 3; i++) {
            printf("\nInsira a quantidade e preco para o %d produto: ", i + 1);
            scanf("%d %f", &v[i], &preco);
            if (v[i] < 0) printf("ERRO! Por favor meta valores positivos");
            else lucro = preco * 2 + preco;
        }
    } while (v[1] < 0);
    printf("\nValor em stock: %.1f euros.", lucro);
    return 0;
}
