/* An evenodd that says so when it finds a descriptor above 2 open: none should be. */
#include <fcntl.h>
#include <stdio.h>
int main(void) {
    int v[4] = {0}, i, fd;
    for (fd = 3; fd < 256; fd++)
        if (fcntl(fd, F_GETFD) != -1) printf("\ndescritor %d aberto", fd);
    for (i = 0; i < 4; i++) {
        printf("\nInsira o %d do valor a guardar: ", i + 1);
        scanf("%d", &v[i]);
    }
    printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
    printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    return 0;
}
