/* evenodd that ends itself with SIGINT after its answer. */
#include <signal.h>
#define AFTER_ANSWER fflush(stdout); raise(SIGINT);
#include "evenodd_variant.h"
