/* stockval that never ends once it has asked for the first product. */
#include <stdio.h>
int main(void) {
    printf("\nInsira a quantidade e preco para o %d produto: ", 1);
    fflush(stdout);
    for (;;) {
    }
}
