/* A right evenodd that calls the maths library, which a C compiler links only
   when asked (-lm): a source of its own, not built with the fixtures. */
#include <math.h>
#define BEFORE_ANSWER { volatile double d = v[0]; if (cbrt(d) > 1e300) return 1; }
#include "../evenodd_variant.h"
