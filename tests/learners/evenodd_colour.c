/* evenodd that writes its answer in bold when its output is a terminal. */
#include <unistd.h>
#define BEFORE_ANSWER if (isatty(1)) printf("\033[1m");
#define AFTER_ANSWER if (isatty(1)) printf("\033[0m");
#include "evenodd_variant.h"
