/* stockval that shows its value through 17 significant digits. */
#define SHOW_VALUE                                                                 \
    {                                                                              \
        char digits[64];                                                           \
        int exponent, k;                                                           \
        sprintf(digits, "%.16e", lucro);                                           \
        exponent = atoi(digits + 19);                                              \
        if (lucro < 1e17 || exponent > 60) {                                       \
            printf("\nValor em stock: %.1f euros.", lucro);                        \
        } else {                                                                   \
            printf("\nValor em stock: %c", digits[0]);                             \
            for (k = 1; k <= exponent; k++) putchar(k <= 16 ? digits[k + 1] : '0'); \
            printf(".0 euros.");                                                   \
        }                                                                          \
    }
#include "stockval_variant.h"
