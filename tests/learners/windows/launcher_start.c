/* A right launcher as a Windows learner writes it: cmd's own start, which no
   stand-in on PATH can catch, and the mkdir command. */
#define OPEN(site) system("start " site)
#define MAKE_FOLDER() system("mkdir lorvex42")
#include "../launcher_variant.h"
