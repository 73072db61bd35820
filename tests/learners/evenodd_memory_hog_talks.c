/* evenodd that fills 1 GiB of memory before it answers, printing a point at
   each MiB: its output never stops long enough to look like a wait. */
#include <stdio.h>
#include <stdlib.h>
static void fill_talking(void) {
    size_t k;
    char *lot = malloc((size_t)1 << 30);
    for (k = 0; lot && k < (size_t)1 << 30; k += 4096) {
        lot[k] = 1;
        if (k % (1 << 20) == 0) {
            putchar('.');
            fflush(stdout);
        }
    }
}
#define BEFORE_ANSWER fill_talking();
#include "evenodd_variant.h"
