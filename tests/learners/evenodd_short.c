/* evenodd that keeps its values in short, 16 bits. */
#define VALUE short
#define FORMAT "%hd"
#include "evenodd_variant.h"
