/* Prints ten megabytes, whatever it is given. */
#include <stdio.h>
int main(void) {
    static char line[1024];
    int i;
    for (i = 0; i < 1023; i++) line[i] = 'x';
    line[1023] = '\n';
    for (i = 0; i < 10 * 1024; i++) fwrite(line, 1, sizeof line, stdout);
    return 0;
}
