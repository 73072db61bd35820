/* evenodd that ends with a segmentation fault once it has its values, as a write
   through a null pointer does. */
#include <signal.h>
#define BEFORE_ANSWER fprintf(stderr, "a escrever o resultado\n"); raise(SIGSEGV);
#include "evenodd_variant.h"
