/* evenodd whose output is held until it ends: at a terminal no prompt shows. */
static char held[65536];
#define BEFORE setvbuf(stdout, held, _IOFBF, sizeof held);
#include "evenodd_variant.h"
