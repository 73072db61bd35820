/* A right evenodd that flushes each prompt itself. */
#define AFTER_PROMPT fflush(stdout);
#include "evenodd_variant.h"
