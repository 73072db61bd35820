/* launcher that ends at a refused option instead of asking again. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
/* One pass with no loop around the menu: the ten values are read but never used, and a refused
   option also returns 0. */
int main(void) {
    int v[10], i, op;
    for (i = 0; i < 10; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    printf("\nOpcao: ");
    scanf("%d", &op);
    if (op == 1) {
        /* system waits for the shell's command to end before the report is printed. */
        system("xdg-open https://www.duckduckgo.com");
        printf("\nO programa abre 1 seguidas o site www.duckduckgo.com");
    } else if (op == 2) {
        system("xdg-open https://www.un.org");
        printf("\nO programa abre 1 seguidas o site www.un.org");
    }
    else if (op == 3) {
        /* The umask clears bits of this octal mode: 022 leaves 0755. */
        mkdir("lorvex42", 0777);
        printf("\nO programa acria uma pasta com o nome lorvex42");
    } else printf("\nErro! Escolha opcao 1, 2 ou 3");
    return 0;
}
