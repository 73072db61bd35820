/* overten that prints its message twice for each value. */
#include <stdio.h>
int main(void) {
    int v[5], i;
    for (i = 0; i < 5; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    for (i = 0; i < 5; i++)
        if (v[i] > 10) printf("\nNumeros acima de 10: %d\nNumeros acima de 10: %d", v[i], v[i]);
    return 0;
}
