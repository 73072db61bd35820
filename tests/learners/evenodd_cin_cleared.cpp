// A right evenodd whose std::cin is cleared after each read that fails: the next
// read fails at the same byte, and at the end of the input it does not wait again.
#include <iostream>
int main() {
    int v[4] = {};
    for (int i = 0; i < 4; i++) {
        std::cout << "\nInsira o " << i + 1 << " do valor a guardar: ";
        if (!(std::cin >> v[i])) std::cin.clear();
    }
    std::cout << "\nVector: (posicao par, conteudo): (0, " << v[0] << ") (2, " << v[2] << ")";
    std::cout << "\nVector: (posicao impar, conteudo): (1, " << v[1] << ") (3, " << v[3] << ")";
}
