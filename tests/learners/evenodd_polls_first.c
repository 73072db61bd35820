/* A right evenodd that waits in poll for its input before each read the C
   library makes, as programs that watch several inputs do. */
#define _GNU_SOURCE
#include <poll.h>
#include <stdio.h>
#include <unistd.h>

static ssize_t polled_read(void* cookie, char* bytes, size_t size) {
    (void)cookie;
    struct pollfd input = {0, POLLIN, 0};
    if (poll(&input, 1, -1) < 0) return -1;
    return read(0, bytes, size);
}

int main(void) {
    cookie_io_functions_t io = {polled_read, NULL, NULL, NULL};
    stdin = fopencookie(NULL, "r", io);
    int v[4] = {0};
    for (int i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        fflush(stdout);
        if (scanf("%d", &v[i]) != 1) {
        }
    }
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
