/* A right launcher in the ways a C learner may take: the shell opener, and the
   folder made by the mkdir command. */
#define OPEN(site) system("xdg-open " site)
#define MAKE_FOLDER() system("mkdir lorvex42")
#include "launcher_variant.h"
