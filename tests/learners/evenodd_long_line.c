/* evenodd that prints 150 zeros before its answer: a line longer than a terminal. */
#define BEFORE_ANSWER printf("%0150d", 0);
#include "evenodd_variant.h"
