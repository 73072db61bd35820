// Writes a benchmark workload to standard output: workload KIND [passes], where KIND is
//   launcher        passes of ten short values and a refused option, then 3
//   launcher-digits the same with ten random 10-digit values a pass
//   stockval        passes whose second quantity is negative, then one that ends
//   stockval-prices the same with multi-digit quantities and two-decimal prices
//   evenodd         four values
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace {

void append(std::string& text, long value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A price of up to five whole digits and always two decimals.
void append_price(std::string& text, std::mt19937& random) {
    const auto cents = static_cast<long>(random() % 10000000);
    append(text, cents / 100);
    text += cents % 100 < 10 ? ".0" : ".";
    append(text, cents % 100);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc > 1 ? argv[1] : "";
    const long passes = argc > 2 ? std::atol(argv[2]) : 1000000;
    std::mt19937 random(42);  // the same workload every time
    std::string text;
    const auto refused = [](long k) { return k % 2 ? -k : k + 4; };
    if (kind == "launcher") {
        for (long k = 0; k < passes; ++k) text += "1 2 3 4 5 6 7 8 9 10\n" + std::to_string(refused(k)) + "\n";
        text += "1 2 3 4 5 6 7 8 9 10\n3\n";
    } else if (kind == "launcher-digits") {
        for (long k = 0; k < passes; ++k) {
            for (int i = 0; i < 10; ++i) {
                append(text, 1000000000 + static_cast<long>(random() % 1147483648));
                text += i < 9 ? ' ' : '\n';
            }
            append(text, refused(k));
            text += '\n';
        }
        text += "1 2 3 4 5 6 7 8 9 10\n3\n";
    } else if (kind == "stockval") {
        for (long k = 0; k < passes; ++k) text += "1 2.5\n-" + std::to_string(k % 100 + 1) + " 3\n7 0.75\n";
        text += "1 2\n2 3\n3 4.5\n";
    } else if (kind == "stockval-prices") {
        for (long k = 0; k < passes; ++k)
            for (int i = 0; i < 3; ++i) {
                append(text, (i == 1 ? -1 : 1) * static_cast<long>(100 + random() % 900));
                text += ' ';
                append_price(text, random);
                text += '\n';
            }
        text += "1 2\n2 3\n3 4.5\n";
    } else if (kind == "evenodd") {
        text = "10 20 30 40\n";
    } else {
        std::fputs("workload launcher|launcher-digits|stockval|stockval-prices|evenodd [passes]\n", stderr);
        return 2;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
