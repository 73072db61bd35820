// A menu of three actions: open one of two web sites in the browser, or make a folder
// here. Any other choice is refused and the menu runs again.
#include <string_view>

#include "entry/entry.hpp"

namespace {

constexpr std::string_view sites[] = {"www.duckduckgo.com", "www.un.org"};
constexpr std::string_view folder = "lorvex42";

// What --help says the program does.
constexpr std::string_view about =
    "Pede dez numeros inteiros e uma opcao na entrada padrao: 1 abre\n"
    "www.duckduckgo.com e 2 abre www.un.org no navegador, 3 cria a pasta lorvex42.";

}  // namespace

int main(int argc, char** argv) {
    if (entry::answered({argv, static_cast<std::size_t>(argc)}, "launcher", about)) return entry::finish("launcher");

    int v[10]{};
    int count = 0;
    int op = 0;
    for (;;) {
        entry::read_values(v);
        entry::print("\nOpcoes: 1 - abrir %s, 2 - abrir %s, 3 - criar a pasta %s\nEscolha a opcao: ",
                     sites[0], sites[1], folder);
        entry::read_int(op);
        if (op >= 1 && op <= 3) break;
        entry::print("\nErro! Escolha opcao 1, 2 ou 3");
        // No read can take anything more, so no valid option can ever come.
        if (entry::stalled()) {
            entry::stopped("uma opcao valida");
            return entry::finish("launcher", 1);
        }
    }

    if (op == 3) {
        if (const int error = entry::make_folder(folder))
            entry::complain("launcher", "nao foi possivel criar a pasta", error);
        entry::print("\nO programa acria uma pasta com o nome %s", folder);
    } else {
        const std::string_view site = sites[op - 1];
        if (const int error = entry::open_site(site))
            entry::complain("launcher", "nao foi possivel abrir o navegador", error);
        ++count;
        entry::print("\nO programa abre %d seguidas o site %s", count, site);
    }
    return entry::finish("launcher");
}
