/* stockval that writes its answer into a buffer of 40 bytes, checked as the C
   library's fortified sprintf checks it: a longer answer ends the program. */
#define SHOW_VALUE                                                                    \
    {                                                                                 \
        char line[40];                                                                \
        __builtin___sprintf_chk(line, 0, sizeof line, "\nValor em stock: %.1f euros.", lucro); \
        fputs(line, stdout);                                                          \
    }
#include "stockval_variant.h"
