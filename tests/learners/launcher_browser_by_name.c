/* A right launcher that starts a browser by its name. */
#define OPEN(site) system("firefox " site)
#define MAKE_FOLDER() mkdir("lorvex42", 0777)
#include "launcher_variant.h"
