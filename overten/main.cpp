// Reads five integers and shows each one that is greater than 10, in entry order.
#include "entry/entry.hpp"

int main() {
    int v[5]{};
    entry::read_values(v);

    for (int x : v)
        if (x > 10) entry::print("\nNumeros acima de 10: %d", x);
    return entry::finish("overten");
}
