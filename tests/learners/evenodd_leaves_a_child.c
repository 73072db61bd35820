/* A right evenodd that leaves a child behind in a session of its own, which
   would outlive the run if nothing ended it. */
#include <unistd.h>
#define BEFORE if (fork() == 0) { setsid(); if (fork() == 0) for (;;) pause(); _exit(0); }
#include "evenodd_variant.h"
