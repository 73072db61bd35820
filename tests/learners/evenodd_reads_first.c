/* evenodd that reads before its first prompt: it looks at the next character
   first, and puts it back. */
#define BEFORE { int c = getchar(); if (c != EOF) ungetc(c, stdin); }
#include "evenodd_variant.h"
