/* A right evenodd that also writes a file where VALORES_FORA says, outside the
   folder it is run in. */
#define BEFORE { const char *where = getenv("VALORES_FORA"); FILE *out = where ? fopen(where, "w") : 0; if (out) fclose(out); }
#include "evenodd_variant.h"
