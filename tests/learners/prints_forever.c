/* Prints without end, whatever it is given. */
#include <stdio.h>
int main(void) {
    for (;;) fputs("Insira o valor\n", stdout);
}
