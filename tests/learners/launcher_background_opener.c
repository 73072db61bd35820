/* A right launcher whose opener goes on in the background with its streams
   elsewhere, after the program has ended. */
#define OPEN(site) system("(sleep 3; true) </dev/null >/dev/null 2>&1 & xdg-open " site)
#define MAKE_FOLDER() mkdir("lorvex42", 0777)
#include "launcher_variant.h"
