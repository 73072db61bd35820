/* evenodd whose three children each fill 100 MiB before it answers: each is
   within a limit of 200 MiB, the three together are not. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
static void children_fill(void) {
    int c;
    fflush(stdout);
    for (c = 0; c < 3; c++)
        if (fork() == 0) {
            size_t k;
            char *lot = malloc((size_t)100 << 20);
            for (k = 0; lot && k < (size_t)100 << 20; k += 4096) lot[k] = 1;
            sleep(2);
            _exit(0);
        }
    while (wait(NULL) > 0) {
    }
}
#define BEFORE_ANSWER children_fill();
#include "evenodd_variant.h"
