#include "cases.hpp"

#include <cstdio>
#include <random>

namespace compara {
namespace {

// Never in a case: a read that fails, a number beyond int, and the end of the
// input before the program is done. Every input ends with a line end, so that a
// program that reads line by line, or with scanf, never waits for more.
std::vector<test_case> evenodd_cases() {
    return {{"10, 20, 30 e 40", "10 20 30 40\n"},
            {"varios numeros numa linha, e um por linha", "1 2\n3\n4\n"},
            {"brancos e sinais antes dos numeros", "   -7\t+5\n\n  -0 +12\n"},
            {"valores negativos e iguais", "-5\n7\n-5\n7\n"}};
}

std::vector<test_case> overten_cases() {
    return {{"10 nao e mostrado, 11 e", "10 11 -20 0 9\n"},
            {"5, 12, 10, 40 e 12", "5\n12\n10\n40\n12\n"},
            {"nenhum acima de 10", "1 2 3 4 5\n"},
            {"+5 e outros sinais", "+5 +15 -15 +010 11\n"}};
}

std::vector<test_case> stockval_cases() {
    return {{"quantidades 1, 2 e 3, precos 1, 2 e 4.5", "1 1\n2 2\n3 4.5\n"},
            {"a terceira quantidade negativa", "1 1\n1 2\n-1 5\n"},
            {"a primeira quantidade negativa nao repete", "-1 5 1 2 1 3\n"},
            {"a segunda quantidade negativa repete a entrada", "1 1\n-1 1\n1 1\n1 1\n1 1\n1 1\n"},
            {"a quantidade 0 e aceite", "0 1 0 2 0 7\n"},
            {"o preco 0.1 da 0.3", "1 1 1 1 1 0.1\n"},
            {"o preco -2.5 da -7.5", "1 1 1 1 1 -2.5\n"},
            {"o preco 1000000.3, arredondado a float (em double daria 3000000.9)", "1 1 1 1 1 1000000.3\n"},
            {"2.5 lido como quantidade 2 e preco .5", "2.5 3 4 -1 0\n"}};
}

// A launcher's pass is eleven copies of its option: ten values, which nothing
// reads, and the option, the same whether a program asks for it before the values
// or after them, as its rules leave to it.
std::string pass(std::string_view option) {
    std::string text;
    for (int k = 0; k < 11; ++k) text += std::string(option) + (k < 10 ? " " : "\n");
    return text;
}

std::vector<test_case> launcher_cases() {
    return {{"a opcao 1 abre o primeiro site", pass("1")},
            {"a opcao 2 abre o segundo site", pass("2")},
            {"a opcao 3 cria a pasta lorvex42", pass("3")},
            {"as opcoes 0, 4 e -1 sao recusadas, depois 2", pass("0") + pass("4") + pass("-1") + pass("2")},
            {"a opcao 3 com a pasta lorvex42 ja feita", pass("3"), true}};
}

std::vector<test_case> repeats_cases() {
    return {{"dez valores diferentes", "1 2 3 4 5 6 7 8 9 10\n"},
            {"um numero duas vezes entre oito outros", "3 9 4 7 9 1 2 5 6 8\n"},
            {"um numero tres vezes", "5 5 5 1 2 3 4 6 7 8\n"},
            {"dois numeros repetidos", "1 1 2 2 3 4 5 6 7 8\n"}};
}

// Numbers apart, by a blank or a line end, now and then two.
std::string joined(const std::vector<std::string>& numbers, std::mt19937_64& random) {
    std::string text;
    for (const std::string& n : numbers) {
        if (!text.empty()) text += random() % 4 == 0 ? "\n" : random() % 5 == 0 ? "  " : " ";
        text += n;
    }
    return text + "\n";
}

std::string integer(std::mt19937_64& random, int low, int high) {
    return std::to_string(low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)));
}

// A price with at most two decimals, whose triple in float is never halfway between
// two results of one decimal: how those are shown is the C library's to choose.
std::string price(std::mt19937_64& random) {
    for (;;) {
        const int cents = static_cast<int>(random() % 200000) - 20000;
        const float p = static_cast<float>(cents) / 100.0f;
        const float value = p * 2 + p;
        const double tenths = static_cast<double>(value) * 10.0;
        const double part = tenths - static_cast<double>(static_cast<long long>(tenths));
        if (part == 0.5 || part == -0.5) continue;
        const int size = cents < 0 ? -cents : cents;
        char text[32];
        std::snprintf(text, sizeof text, "%s%d.%02d", cents < 0 ? "-" : "", size / 100, size % 100);
        return text;
    }
}

}  // namespace

bool known_program(std::string_view program) {
    for (std::string_view name : {"evenodd", "overten", "stockval", "launcher", "repeats"})
        if (program == name) return true;
    return false;
}

std::vector<test_case> fixed_cases(std::string_view program) {
    if (program == "evenodd") return evenodd_cases();
    if (program == "overten") return overten_cases();
    if (program == "stockval") return stockval_cases();
    if (program == "launcher") return launcher_cases();
    if (program == "repeats") return repeats_cases();
    return {};
}

std::vector<test_case> random_cases(std::string_view program, int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<test_case> cases;
    for (int k = 1; k <= count; ++k) {
        std::vector<std::string> numbers;
        if (program == "evenodd") {
            for (int i = 0; i < 4; ++i) numbers.push_back(integer(random, -1000, 1000));
        } else if (program == "overten") {
            for (int i = 0; i < 5; ++i) numbers.push_back(integer(random, -20, 40));
        } else if (program == "stockval") {
            // Passes until the second quantity is not negative.
            for (bool again = true; again;) {
                for (int i = 0; i < 3; ++i) {
                    const std::string quantity = integer(random, -3, 9);
                    if (i == 1) again = quantity[0] == '-';
                    numbers.push_back(quantity);
                    numbers.push_back(price(random));
                }
            }
        } else if (program == "launcher") {
            const char* refused[] = {"0", "4", "-1", "5", "100", "-7"};
            const int passes = static_cast<int>(random() % 3);
            for (int p = 0; p <= passes; ++p) {
                const std::string option = p < passes ? refused[random() % 6] : integer(random, 1, 3);
                for (int i = 0; i < 11; ++i) numbers.push_back(option);
            }
        } else if (program == "repeats") {
            const int high = random() % 2 ? 9 : 50;
            for (int i = 0; i < 10; ++i) numbers.push_back(integer(random, 0, high));
        }
        cases.push_back({"ao acaso " + std::to_string(k), joined(numbers, random)});
    }
    return cases;
}

}  // namespace compara
