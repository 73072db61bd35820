// evenodd whose std::cin is never cleared: after one failed read, none reads again.
#include <iostream>
int main() {
    int v[4] = {};
    for (int i = 0; i < 4; i++) {
        std::cout << "\nInsira o " << i + 1 << " do valor a guardar: ";
        std::cin >> v[i];
    }
    std::cout << "\nVector: (posicao par, conteudo): (0, " << v[0] << ") (2, " << v[2] << ")";
    std::cout << "\nVector: (posicao impar, conteudo): (1, " << v[1] << ") (3, " << v[3] << ")";
}
