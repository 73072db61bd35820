// launcher written the plain way, as the benchmarks' baseline.
#include <cstdio>

#ifdef _WIN32
#include <direct.h>
#define make_folder(name) _mkdir(name)
#else
#include <sys/stat.h>
// The mode 0777 is narrowed by the process's umask; the Windows call above takes no mode.
#define make_folder(name) mkdir(name, 0777)
#endif

int main() {
    int v[10] = {0};
    int count = 0, op = 0;
    // A refused option repeats the whole pass, the ten values included: option 4 and then 1 takes
    // 22 numbers.
    do {
        for (int i = 0; i < 10; ++i) {
            std::printf("\nInsira o %d do valor a guardar: ", i + 1);
            // The prompt does not end in a newline, and a pipe is fully buffered, so without this
            // it could stay unseen during the read.
            std::fflush(stdout);
            std::scanf("%d", &v[i]);
        }
        std::printf("\nOpcoes: 1 - abrir %s, 2 - abrir %s, 3 - criar a pasta %s\nEscolha a opcao: ",
                    "www.duckduckgo.com", "www.un.org", "lorvex42");
        std::fflush(stdout);
        std::scanf("%d", &op);
        if (op < 1 || op > 3) std::printf("\nErro! Escolha opcao 1, 2 ou 3");
    } while (op < 1 || op > 3);
    if (op == 3) {
        make_folder("lorvex42");
        std::printf("\nO programa acria uma pasta com o nome lorvex42");
    } else {
        ++count;
        std::printf("\nO programa abre %d seguidas o site %s", count, op == 1 ? "www.duckduckgo.com" : "www.un.org");
    }
    return 0;
}
