/* launcher that reports the site but never starts a browser. */
#define OPEN(site) (void)0
#define MAKE_FOLDER() mkdir("lorvex42", 0777)
#include "launcher_variant.h"
