/* A right evenodd that then starts a program named with the bytes a terminal
   obeys (ESC, BEL), one that is not UTF-8 and a line end: the name may not
   reach the reader as it is. */
#include <sys/wait.h>
#include <unistd.h>
#define AFTER_ANSWER                                                        \
    fflush(stdout);                                                         \
    if (fork() == 0) {                                                      \
        execl("/bin/sleep", "\033]0;TITULO\007\033[2J\377\n", "0.3", (char*)0); \
        _exit(127);                                                         \
    }                                                                       \
    wait(NULL);
#include "evenodd_variant.h"
