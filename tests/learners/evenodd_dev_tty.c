/* A right evenodd that writes to its terminal by name, /dev/tty, as a program
   may: that is the terminal a person sees, when it is its controlling one. */
#define BEFORE if (!freopen("/dev/tty", "w", stdout)) return 3;
#include "evenodd_variant.h"
