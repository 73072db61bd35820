/* evenodd that fills 1 GiB of memory, a page at a time, before it answers. */
#define BEFORE_ANSWER { size_t k; char *lot; fflush(stdout); lot = malloc((size_t)1 << 30); for (k = 0; lot && k < (size_t)1 << 30; k += 4096) lot[k] = 1; }
#include "evenodd_variant.h"
