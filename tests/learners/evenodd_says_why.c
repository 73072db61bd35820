/* evenodd that says on standard error why a read failed, where the rules say no
   message is printed. */
#define ON_FAILED_READ fprintf(stderr, "valor invalido\n");
#include "evenodd_variant.h"
