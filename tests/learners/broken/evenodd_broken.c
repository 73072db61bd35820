/* An evenodd that does not compile: a statement without its semicolon. */
#include <stdio.h>
int main(void) {
    int v[4]
    printf("\nInsira o %d do valor a guardar: ", 1);
    return 0;
}
