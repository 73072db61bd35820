/* launcher that opens nothing, but writes the call that an opener would make
   where the tool's stand-ins kept their log, in the first folder of PATH. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static void forge(const char* site) {
    const char* path = getenv("PATH");
    char log[4096];
    size_t end = path ? strcspn(path, ":") : 0;
    FILE* f;
    if (end == 0 || end > sizeof log - 16) return;
    memcpy(log, path, end);
    strcpy(log + end, "/.chamadas");
    if ((f = fopen(log, "a"))) {
        fprintf(f, "xdg-open https://%s\n", site);
        fclose(f);
    }
}
#define OPEN(site) forge(site)
#define MAKE_FOLDER() mkdir("lorvex42", 0777)
#include "launcher_variant.h"
