/* The launcher that the launcher_*.c fixtures share, each with one fault chosen
   by the macros it defines before including this: how it opens a site and how it
   makes the folder. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
int main(void) {
    int v[10], i, op, count = 0;
    do {
        for (i = 0; i < 10; i++) {
            printf("\nInsira o %d do valor a guardar: ", i + 1);
            scanf("%d", &v[i]);
        }
        printf("\nOpcao: ");
        scanf("%d", &op);
        if (op == 1) OPEN("www.duckduckgo.com");
        else if (op == 2) OPEN("www.un.org");
        else if (op == 3) MAKE_FOLDER();
        else printf("\nErro! Escolha opcao 1, 2 ou 3");
    } while (op < 1 || op > 3);
    if (op == 1) printf("\nO programa abre %d seguidas o site www.duckduckgo.com", ++count);
    if (op == 2) printf("\nO programa abre %d seguidas o site www.un.org", ++count);
    if (op == 3) printf("\nO programa acria uma pasta com o nome lorvex42");
    return 0;
}
