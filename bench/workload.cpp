// Writes a benchmark workload to standard output: workload launcher|stockval|evenodd [passes].
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "";
    const long passes = argc > 2 ? std::atol(argv[2]) : 1000000;
    std::string text;
    if (std::strcmp(kind, "launcher") == 0) {
        // Passes with refused options, then one that makes the folder.
        for (long k = 0; k < passes; ++k) text += "1 2 3 4 5 6 7 8 9 10\n" + std::to_string(k % 2 ? -k : k + 4) + "\n";
        text += "1 2 3 4 5 6 7 8 9 10\n3\n";
    } else if (std::strcmp(kind, "stockval") == 0) {
        // Passes whose second quantity is negative, then one that ends.
        for (long k = 0; k < passes; ++k) text += "1 2.5\n-" + std::to_string(k % 100 + 1) + " 3\n7 0.75\n";
        text += "1 2\n2 3\n3 4.5\n";
    } else if (std::strcmp(kind, "evenodd") == 0) {
        text = "10 20 30 40\n";
    } else {
        std::fputs("workload launcher|stockval|evenodd [passes]\n", stderr);
        return 2;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
