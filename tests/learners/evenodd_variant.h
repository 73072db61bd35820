/* The evenodd that the evenodd_*.c fixtures share, each with one fault, or one
   way of its own, chosen by the macros it defines before including this: the
   values' type and scanf's format, what it does before the reads, after each
   prompt, after a read that fails, before the answer and after it, and its exit
   status. */
#include <stdio.h>
#include <stdlib.h>
#ifndef VALUE
#define VALUE int
#endif
#ifndef FORMAT
#define FORMAT "%d"
#endif
#ifndef BEFORE
#define BEFORE
#endif
#ifndef AFTER_PROMPT
#define AFTER_PROMPT
#endif
#ifndef ON_FAILED_READ
#define ON_FAILED_READ
#endif
#ifndef BEFORE_ANSWER
#define BEFORE_ANSWER
#endif
#ifndef AFTER_ANSWER
#define AFTER_ANSWER
#endif
#ifndef STATUS
#define STATUS 0
#endif
int main(void) {
    VALUE v[4] = {0};
    int i;
    BEFORE
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        AFTER_PROMPT
        if (scanf(FORMAT, &v[i]) != 1) {
            ON_FAILED_READ
        }
    }
    BEFORE_ANSWER
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    AFTER_ANSWER
    return STATUS;
}
