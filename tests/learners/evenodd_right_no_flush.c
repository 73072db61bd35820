/* A right evenodd that never flushes: at a terminal the C library does it. */
#include "evenodd_variant.h"
