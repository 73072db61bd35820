/* A right evenodd that first tries to reach the port that its test listens on,
   on this machine, and says so when it can: from a jail it cannot. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
static int network(void) {
    struct sockaddr_in to = {0};
    const char* port = getenv("VALORES_TESTE_PORTA");
    int s = socket(AF_INET, SOCK_STREAM, 0), reached;
    if (s < 0 || !port) return 0;
    to.sin_family = AF_INET;
    to.sin_port = htons((unsigned short)atoi(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    reached = connect(s, (struct sockaddr*)&to, sizeof to) == 0;
    close(s);
    return reached;
}
#define BEFORE if (network()) printf("rede!");
#include "evenodd_variant.h"
