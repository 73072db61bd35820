/* launcher that reports the folder without making it. */
#define OPEN(site) system("xdg-open " site)
#define MAKE_FOLDER() (void)0
#include "launcher_variant.h"
