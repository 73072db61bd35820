/* launcher that gives the folder the mode 644 written in decimal. */
#define OPEN(site) system("xdg-open " site)
#define MAKE_FOLDER() mkdir("lorvex42", 644)
#include "launcher_variant.h"
