/* An evenodd that says so when it finds a descriptor above 2 open: none should be. */
#include <fcntl.h>
#define BEFORE { int fd; for (fd = 3; fd < 256; fd++) if (fcntl(fd, F_GETFD) != -1) printf("\ndescritor %d aberto", fd); }
#include "evenodd_variant.h"
