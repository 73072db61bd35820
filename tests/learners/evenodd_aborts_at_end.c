/* evenodd that prints the whole right answer, then aborts. */
#define AFTER_ANSWER fflush(stdout); abort();
#include "evenodd_variant.h"
