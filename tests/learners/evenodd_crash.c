/* evenodd that ends with a segmentation fault once it has its values, as a write
   through a null pointer does. */
#include <signal.h>
#include <stdio.h>
int main(void) {
    int v[4] = {0}, i;
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    fprintf(stderr, "a escrever o resultado\n");
    raise(SIGSEGV);
    return 0;
}
