/* A right launcher in the ways that its rules leave free: the option asked for
   before the ten values, with a prompt of its own, and other sites. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
int main(void) {
    int v[10], i, op, count = 0;
    do {
        printf("\nQual e a opcao (1, 2 ou 3)? ");
        scanf("%d", &op);
        for (i = 0; i < 10; i++) {
            printf("\nInsira o %d do valor a guardar: ", i + 1);
            scanf("%d", &v[i]);
        }
        if (op == 1) system("xdg-open https://example.org");
        else if (op == 2) system("xdg-open https://www.w3.org");
        else if (op == 3) mkdir("lorvex42", 0777);
        else printf("\nErro! Escolha opcao 1, 2 ou 3");
    } while (op < 1 || op > 3);
    if (op == 1) printf("\nO programa abre %d seguidas o site example.org", ++count);
    if (op == 2) printf("\nO programa abre %d seguidas o site www.w3.org", ++count);
    if (op == 3) printf("\nO programa acria uma pasta com o nome lorvex42");
    return 0;
}
