/* evenodd that starts a command to pause, which its rules do not start. */
#define AFTER_ANSWER system("pause");
#include "evenodd_variant.h"
