/* stockval that starts a copy of itself once it has asked for the first product,
   and neither ever ends: the run must end the whole tree. */
#include <stdio.h>
#include <windows.h>
int main(int argc, char** argv) {
    (void)argv;
    if (argc == 1) {
        char self[MAX_PATH], line[MAX_PATH + 16];
        STARTUPINFOA si = {sizeof si};
        PROCESS_INFORMATION pi;
        GetModuleFileNameA(NULL, self, MAX_PATH);
        snprintf(line, sizeof line, "\"%s\" filho", self);
        CreateProcessA(self, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
    }
    printf("\nInsira a quantidade e preco para o %d produto: ", 1);
    fflush(stdout);
    for (;;) {
    }
}
