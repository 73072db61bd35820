/* evenodd whose every read takes the byte behind its number too, as to eat the
   line end: behind a number that ends a line, that is the line end, and the next
   read waits for a line that the rules never read. */
#define FORMAT "%d%*c"
#include "evenodd_variant.h"
