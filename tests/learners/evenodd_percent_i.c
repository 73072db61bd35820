/* evenodd that reads with %i, which takes 010 as eight. */
#define FORMAT "%i"
#include "evenodd_variant.h"
