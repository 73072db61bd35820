/* repeats that counts the pairs of equal entries: four entries of one number are
   six pairs, which is none of the tallies its rules allow. */
#include <stdio.h>
int main(void) {
    int v[10] = {0}, i, j, count = 0, shown = 0;
    for (i = 0; i < 10; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    for (i = 0; i < 10; i++)
        for (j = i + 1; j < 10; j++)
            if (v[i] == v[j]) {
                count++;
                shown = v[i];
            }
    printf("\nExistem %d numeros repetidos. Os numeros sao:\n %d", count, shown);
    return 0;
}
