/* evenodd that gives each value whose read failed as 7: the rules leave it free. */
#define ON_FAILED_READ v[i] = 7;
#include "evenodd_variant.h"
