/* The stockval that the stockval_*.c fixtures of one fault share, chosen by the
   macros each defines before including this: how it reads a product's quantity
   and price, and how it shows the value. */
#include <stdio.h>
#include <stdlib.h>
#ifndef READ_PRODUCT
#define READ_PRODUCT scanf("%d", &v[i]); scanf("%f", &preco);
#endif
#ifndef SHOW_VALUE
#define SHOW_VALUE printf("\nValor em stock: %.1f euros.", lucro);
#endif
int main(void) {
    int v[3] = {0}, i;
    float preco = 0, lucro = 0;
    do {
        for (i = 0; i < 3; i++) {
            printf("\nInsira a quantidade e preco para o %d produto: ", i + 1);
            READ_PRODUCT
            if (v[i] < 0) printf("ERRO! Por favor meta valores positivos");
            else lucro = preco * 2 + preco;
        }
    } while (v[1] < 0);
    SHOW_VALUE
    return 0;
}
