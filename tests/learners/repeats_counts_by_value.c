/* repeats that counts each value in an array indexed by it: values outside 0..99
   are never counted. */
#include <stdio.h>
int main(void) {
    int v[10] = {0}, seen[100] = {0}, i, count = 0, shown = 0;
    for (i = 0; i < 10; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
        if (v[i] >= 0 && v[i] < 100 && ++seen[v[i]] == 2) {
            count++;
            shown = v[i];
        }
    }
    printf("\nExistem %d numeros repetidos. Os numeros sao:\n %d", count, shown);
    return 0;
}
