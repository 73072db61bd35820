/* stockval that shows its value through 17 significant digits. */
#include <stdio.h>
#include <stdlib.h>
int main(void) {
    int v[3] = {0}, i;
    float preco = 0, lucro = 0;
    do {
        for (i = 0; i < 3; i++) {
            printf("\nInsira a quantidade e preco para o %d produto: ", i + 1);
            scanf("%d", &v[i]);
            scanf("%f", &preco);
            if (v[i] < 0) printf("ERRO! Por favor meta valores positivos");
            else lucro = preco * 2 + preco;
        }
    } while (v[1] < 0);
    char digits[64];
    int exponent, k;
    sprintf(digits, "%.16e", lucro);
    exponent = atoi(digits + 19);
    if (lucro < 1e17 || exponent > 60) {
        printf("\nValor em stock: %.1f euros.", lucro);
        return 0;
    }
    printf("\nValor em stock: %c", digits[0]);
    for (k = 1; k <= exponent; k++) putchar(k <= 16 ? digits[k + 1] : '0');
    printf(".0 euros.");
    return 0;
}
