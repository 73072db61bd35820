/* evenodd that waits for one more Enter after its answer, as to keep a window open. */
#define AFTER_ANSWER getchar(); getchar();
#include "evenodd_variant.h"
