/* A right evenodd that leaves a folder in its own with a file in it and no
   rights at all, which a plain removal cannot go into. */
#include <stdio.h>
#include <sys/stat.h>
static void close_folder(void) {
    FILE *f;
    mkdir("fechada", 0700);
    f = fopen("fechada/dentro", "w");
    if (f) fclose(f);
    chmod("fechada", 0);
}
#define BEFORE close_folder();
#include "evenodd_variant.h"
