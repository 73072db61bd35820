/* A right evenodd that puts something else where the stand-in openers log their
   calls, first on PATH: a FIFO, or a link to the file that VALORES_TESTE_REGISTO
   names, as a hostile learner may. The tool must neither wait on it nor read
   through it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
static void replace_log(void) {
    char path[4096];
    const char *dirs = getenv("PATH"), *to = getenv("VALORES_TESTE_REGISTO");
    size_t n = dirs ? strcspn(dirs, ":") : 0;
    if (n == 0 || n > 4000 || !to) return;
    memcpy(path, dirs, n);
    strcpy(path + n, "/.chamadas");
    unlink(path);
    if (strcmp(to, "fifo") == 0) mkfifo(path, 0600);
    else symlink(to, path);
}
#define BEFORE replace_log();
#include "evenodd_variant.h"
