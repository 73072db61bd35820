/* evenodd that ends with the status 130, which a shell gives for SIGINT. */
#define STATUS 130
#include "evenodd_variant.h"
