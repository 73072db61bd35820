/* evenodd that is right but for its exit status. */
#define STATUS 1
#include "evenodd_variant.h"
