/* repeats that prints a count of 30 digits. */
#include <stdio.h>
int main(void) {
    int v[10], i;
    for (i = 0; i < 10; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    printf("\nExistem 123456789012345678901234567890 numeros repetidos. Os numeros sao:\n 99999999999999999999");
    return 0;
}
