/* stockval that writes its answer into a buffer of 40 bytes, checked as the C
   library's fortified sprintf checks it: a longer answer ends the program. */
#include <stdio.h>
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
    char line[40];
    __builtin___sprintf_chk(line, 0, sizeof line, "\nValor em stock: %.1f euros.", lucro);
    fputs(line, stdout);
    return 0;
}
