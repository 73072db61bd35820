/* launcher that fails, with status 1, when lorvex42 is there already. */
#define OPEN(site) system("xdg-open " site)
#define MAKE_FOLDER() do { if (mkdir("lorvex42", 0777) != 0) return 1; } while (0)
#include "launcher_variant.h"
