/* evenodd that sleeps for ever over its answer to 10, 20, 30 and 40, using no
   processor time at all. */
#include <unistd.h>
#define BEFORE_ANSWER                                               \
    if (v[0] == 10 && v[1] == 20 && v[2] == 30 && v[3] == 40)       \
        for (;;) pause();
#include "evenodd_variant.h"
