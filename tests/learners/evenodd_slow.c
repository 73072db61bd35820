/* A right evenodd that takes 0.6 s over its answer when the first value is 10. */
#include <time.h>
#define BEFORE_ANSWER if (v[0] == 10) { struct timespec pause = {0, 600000000}; nanosleep(&pause, 0); }
#include "evenodd_variant.h"
