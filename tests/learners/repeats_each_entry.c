/* A right repeats in the ways that its rules leave free: one for each entry of a
   repeated number, and the last of them shown. */
#include <stdio.h>
int main(void) {
    int v[10], i, j, count = 0, shown = 0;
    for (i = 0; i < 10; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    for (i = 0; i < 10; i++)
        for (j = 0; j < 10; j++)
            if (i != j && v[i] == v[j]) {
                count++;
                shown = v[i];
                break;
            }
    printf("\nExistem %d numeros repetidos. Os numeros sao:\n %d", count, shown);
    return 0;
}
