/* evenodd that writes the bytes a terminal obeys (ESC, BEL), one that is not
   UTF-8 and a line end, in its answer and on standard error: none may reach
   the reader as they are. */
#define BEFORE_ANSWER                                       \
    fputs("\033]0;TITULO\007\033[2J\377\n", stdout);        \
    fputs("erro \033]0;TITULO\007\033[2J\377\n", stderr);
#define STATUS 1
#include "evenodd_variant.h"
