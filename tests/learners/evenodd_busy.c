/* A right evenodd that spends 0.6 s of processor time over its answer when the
   first value is 10. */
#include <time.h>
#define BEFORE_ANSWER                                                   \
    if (v[0] == 10) {                                                   \
        const clock_t start = clock();                                  \
        while (clock() - start < CLOCKS_PER_SEC * 6 / 10) {             \
        }                                                               \
    }
#include "evenodd_variant.h"
