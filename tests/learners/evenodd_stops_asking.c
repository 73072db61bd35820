/* evenodd that stops asking once a read has failed or the input has ended. */
#define ON_FAILED_READ break;
#include "evenodd_variant.h"
