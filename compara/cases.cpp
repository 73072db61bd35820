// The fixed cases, one for each rule, and the random ones, drawn from the same
// families: valid values over the whole range of int, numbers written with
// leading zeros and signs, a read that fails, and an input that ends early.
#include "cases.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <random>

namespace compara {
namespace {

// Every way of putting one of `choices` in each '?' of `pattern`.
std::vector<std::string> choosing(std::string_view pattern, const std::vector<std::string_view>& choices) {
    std::vector<std::string> made = {""};
    for (char c : pattern) {
        std::vector<std::string> next;
        for (const std::string& m : made) {
            if (c != '?') {
                next.push_back(m + c);
                continue;
            }
            for (std::string_view choice : choices) next.push_back(m + std::string(choice));
        }
        made = std::move(next);
    }
    return made;
}

// Choices that show every way a free value can be printed or not: evenodd prints
// it, overten tests it against 10, stockval against 0, repeats counts it.
const std::vector<std::string_view> shown = {any_value};
const std::vector<std::string_view> above_ten_or_not = {"0", any_value};
const std::vector<std::string_view> negative_or_not = {"-1", "1"};

test_case free_case(std::string name, std::string input, std::string_view pattern,
                    const std::vector<std::string_view>& choices) {
    return {std::move(name), std::move(input), false, choosing(pattern, choices)};
}

// The ways a read stops, each at a place where what follows is still decided.
std::vector<test_case> evenodd_cases() {
    return {{"10, 20, 30 e 40", "10 20 30 40\n"},
            {"vários números numa linha, e um por linha", "1 2\n3\n4\n"},
            {"brancos, tabulações e linhas vazias antes dos números", "   -7\t+5\n\n  -0 +12\n"},
            {"valores negativos e iguais", "-5\n7\n-5\n7\n"},
            {"zeros à esquerda e o sinal +: 010 e 10", "010 -010 +010 0010\n"},
            {"os limites de int, para lá de 16 bits", "2147483647 -2147483648 32768 -65537\n"},
            free_case("uma letra: essa leitura e as seguintes falham", "1 x 3 4\n", "1 ? ? ?\n", shown),
            free_case("números colados a letras (12abc)", "12abc 5 6 7\n", "12 ? ? ?\n", shown),
            free_case("um ponto numa leitura de inteiro (3.9)", "3.9 4 5 6\n", "3 ? ? ?\n", shown),
            free_case("vírgulas entre os números (1,2,3,4)", "1,2,3,4\n", "1 ? ? ?\n", shown),
            free_case("um sinal sozinho seguido de um branco", "- 5 6 7\n", "? 5 6 7\n", shown),
            free_case("um sinal sozinho no fim de uma linha", "1 2 +\n4\n", "1 2 ? 4\n", shown),
            free_case("um número para lá de int", "99999999999 2 3 4\n", "? 2 3 4\n", shown),
            free_case("a entrada acaba no pedido 1", "", "? ? ? ?\n", shown),
            free_case("a entrada acaba no pedido 2", "1\n", "1 ? ? ?\n", shown),
            free_case("a entrada acaba no pedido 3", "1 2\n", "1 2 ? ?\n", shown),
            free_case("a entrada acaba no pedido 4", "1 2 3\n", "1 2 3 ?\n", shown)};
}


std::vector<test_case> overten_cases() {
    return {{"10 não é mostrado, 11 é", "10 11 -20 0 9\n"},
            {"5, 12, 10, 40 e 12", "5\n12\n10\n40\n12\n"},
            {"nenhum acima de 10", "1 2 3 4 5\n"},
            {"+5 e outros sinais", "+5 +15 -15 +010 11\n"},
            {"zeros à esquerda: 011 é mostrado como 11, 010 não", "011 010 0000000012 -011 00\n"},
            {"os limites de int, para lá de 16 bits", "2147483647 -2147483648 65547 -65526 32778\n"},
            {"números colados a letras no último valor (12abc)", "5 6 7 8 12abc\n"},
            free_case("uma letra: essa leitura e as seguintes falham", "20 5 30 x 50\n", "20 5 30 ? ?\n",
                      above_ten_or_not),
            free_case("um ponto numa leitura de inteiro (12.5)", "1 2 3 12.5 30\n", "1 2 3 12 ?\n",
                      above_ten_or_not),
            free_case("vírgulas entre os números (40,50)", "1 2 3 40,50\n", "1 2 3 40 ?\n", above_ten_or_not),
            free_case("um sinal sozinho seguido de um branco", "- 20 30 40 50\n", "? 20 30 40 50\n",
                      above_ten_or_not),
            free_case("um número para lá de int", "1 2 3 4 99999999999\n", "1 2 3 4 ?\n", above_ten_or_not),
            free_case("a entrada acaba no pedido 1", "", "? ? ? ? ?\n", above_ten_or_not),
            free_case("a entrada acaba no pedido 2", "20\n", "20 ? ? ? ?\n", above_ten_or_not),
            free_case("a entrada acaba no pedido 3", "20 30\n", "20 30 ? ? ?\n", above_ten_or_not),
            free_case("a entrada acaba no pedido 4", "20 30 1\n", "20 30 1 ? ?\n", above_ten_or_not),
            free_case("a entrada acaba no pedido 5", "20 30 1 40\n", "20 30 1 40 ?\n", above_ten_or_not)};
}

// stockval's free values are its quantities, by their sign; a failed price keeps
// the price before it.
std::vector<test_case> stockval_cases() {
    return {{"quantidades 1, 2 e 3, preços 1, 2 e 4.5", "1 1\n2 2\n3 4.5\n"},
            {"a terceira quantidade negativa", "1 1\n1 2\n-1 5\n"},
            {"a primeira quantidade negativa não repete", "-1 5 1 2 1 3\n"},
            {"a segunda quantidade negativa repete a entrada", "1 1\n-1 1\n1 1\n1 1\n1 1\n1 1\n"},
            {"a quantidade 0 é aceite", "0 1 0 2 0 7\n"},
            {"o preço 0.1 dá 0.3", "1 1 1 1 1 0.1\n"},
            {"o preço -2.5 dá -7.5", "1 1 1 1 1 -2.5\n"},
            {"o preço 1000000.3, arredondado a float (em double daria 3000000.9)", "1 1 1 1 1 1000000.3\n"},
            {"2.5 lido como quantidade 2 e preço .5", "2.5 3 4 -1 0\n"},
            {"o preço 1e17: todos os algarismos do valor", "1 1 1 1 1 1e17\n"},
            {"o preço 1e38, perto do maior float", "1 1 1 1 1 1e38\n"},
            {"zeros à esquerda e o sinal + na quantidade e no preço", "+01 007.50 -0 +2 0010 +.5\n"},
            {"um expoente no preço: 2e1 e 20", "1 1 1 1 1 2e1\n"},
            {".5 e 5. são números, um ponto sozinho não", "1 .5 1 5. 1 .\n"},
            {"um ponto sozinho no segundo preço, no meio de uma linha", "1 2 1 . 1 3\n"},
            {"um ponto sozinho no segundo preço, no fim de uma linha, com mais linhas depois", "1 2\n1 .\n1 3\n"},
            {"um número e um ponto no terceiro preço, no fim da última linha", "1 2 1 3 1 4.\n"},
            {"uma letra no terceiro preço: fica o preço anterior", "1 2 1 3 1 x\n"},
            {"um sinal sozinho no preço: a leitura seguinte continua", "1 - 3 1 4 1 5\n"},
            free_case("um sinal sozinho na terceira quantidade", "1 2 1 3 - 5\n", "1 2 1 3 ? 5\n", negative_or_not),
            free_case("uma vírgula no preço (4,5)", "1 2\n1 4,5\n1 3\n", "1 2\n1 4\n?\n", negative_or_not),
            free_case("a entrada acaba no terceiro produto", "1 2 1 3\n", "1 2 1 3 ?\n", negative_or_not)};
}

// A launcher's pass is eleven copies of its option: ten values, which nothing
// reads, and the option, the same whether a program asks for it before the values
// or after them, as its rules leave to it.
std::string pass(std::string_view option, std::string_view between = " ") {
    std::string text;
    for (int k = 0; k < 11; ++k) text += std::string(option) + (k < 10 ? std::string(between) : "\n");
    return text;
}

std::vector<test_case> launcher_cases() {
    std::vector<test_case> cases = {
        {"a opção 1 abre o primeiro site", pass("1")},
        {"a opção 2 abre o segundo site", pass("2")},
        {"a opção 3 cria a pasta lorvex42", pass("3")},
        {"as opções 0, 4 e -1 são recusadas, depois 2", pass("0") + pass("4") + pass("-1") + pass("2")},
        {"a opção 3 com a pasta lorvex42 já feita", pass("3"), true},
        {"a opção escrita +003", pass("+003")},
        {"cada valor e a opção numa linha", pass("1", "\n")},
        {"opções para lá de 16 bits: 65537 é recusada", pass("65537") + pass("2")}};
    for (std::size_t k : {0u, 1u, 3u, 6u, 7u}) cases[k].site = true;
    return cases;
}

// Repeats: when a read fails, the tally and the number are free.
std::vector<test_case> repeats_cases() {
    return {{"dez valores diferentes", "1 2 3 4 5 6 7 8 9 10\n"},
            {"um número duas vezes entre oito outros", "3 9 4 7 9 1 2 5 6 8\n"},
            {"um número três vezes", "5 5 5 1 2 3 4 6 7 8\n"},
            {"dois números repetidos", "1 1 2 2 3 4 5 6 7 8\n"},
            {"um número quatro vezes", "7 7 7 7 1 2 3 4 5 6\n"},
            {"três vezes um número e duas outro", "4 4 4 9 9 1 2 3 5 6\n"},
            {"valores fora de 0 a 99 e os limites de int",
             "-1 -1 100 100 100 2147483647 2147483647 -2147483648 5 6\n"},
            {"valores que só diferem para lá de 16 bits", "65536 0 131072 1 -65536 2 3 4 5 6\n"},
            free_case("uma letra: essa leitura e as seguintes falham", "1 1 2 x\n", "1 1 2 ? ? ? ? ? ? ?\n", shown),
            free_case("a entrada acaba no pedido 5", "1 1 2 3\n", "1 1 2 3 ? ? ? ? ? ?\n", shown)};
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

long long between(std::mt19937_64& random, long long low, long long high) {
    return low + static_cast<long long>(random() % static_cast<unsigned long long>(high - low + 1));
}

// An int from one of three families: near the program's own boundaries, anywhere
// in int, or at the edges of int and of 16 bits.
std::string integer(std::mt19937_64& random, int low, int high) {
    static constexpr long long edges[] = {INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 32767, 32768, -32768, -32769,
                                          65535, 65536, 65546, 65547, -65536, 0, 10, 11};
    const unsigned family = static_cast<unsigned>(random() % 8);
    if (family < 5) return std::to_string(between(random, low, high));
    if (family < 7) return std::to_string(between(random, INT_MIN, INT_MAX));
    return std::to_string(edges[random() % (sizeof edges / sizeof edges[0])]);
}

// The same number, written with leading zeros or a plus sign now and then.
std::string dressed(std::string number, std::mt19937_64& random) {
    if (random() % 3 != 0) return number;
    const bool negative = number[0] == '-';
    std::string digits = negative ? number.substr(1) : number;
    digits.insert(0, static_cast<std::size_t>(random() % 3 + 1), '0');
    return (negative ? "-" : random() % 2 ? "+" : "") + digits;
}

// A price across the float's magnitudes, whose triple in float is finite and
// never halfway between two results of one decimal: how those are shown is the
// C library's to choose.
std::string price(std::mt19937_64& random) {
    for (;;) {
        char text[64];
        if (random() % 3 == 0) {
            std::snprintf(text, sizeof text, "%s%llue%d", random() % 5 == 0 ? "-" : "",
                          static_cast<unsigned long long>(between(random, 1, 999)),
                          static_cast<int>(between(random, -4, 35)));
        } else {
            const long long cents = between(random, -20000, 180000);
            const long long size = cents < 0 ? -cents : cents;
            std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", size / 100, size % 100);
        }
        const float p = std::strtof(text, nullptr);
        const float value = p * 2 + p;
        if (value - value != 0.0f) continue;  // infinite
        // Exact: a float's tenfold fits in a double, and so does its whole part
        // wherever a float has a fraction.
        const double tenths = static_cast<double>(value) * 10.0;
        if (tenths < 1e15 && tenths > -1e15) {
            const double part = tenths - static_cast<double>(static_cast<long long>(tenths));
            if (part == 0.5 || part == -0.5) continue;
        }
        return text;
    }
}

// Ten values in which some number is entered several times.
std::vector<std::string> with_repeats(std::mt19937_64& random) {
    std::vector<std::string> numbers;
    const int high = random() % 2 ? 9 : 50;
    const unsigned shape = static_cast<unsigned>(random() % 4);
    for (int i = 0; i < 10; ++i)
        numbers.push_back(shape == 0   ? integer(random, 0, high)
                          : shape == 1 ? std::to_string(between(random, INT_MIN, INT_MAX) / 1000 * 1000 +
                                                        between(random, 0, 3))
                                       : std::to_string(between(random, -5, 5)));
    if (shape >= 2) {
        // Four times one number, or three times one and twice another.
        const std::string a = integer(random, -1000, 1000), b = integer(random, -1000, 1000);
        for (int i = 0; i < (shape == 2 ? 4 : 3); ++i) numbers[static_cast<std::size_t>(random() % 10)] = a;
        if (shape == 3) numbers[static_cast<std::size_t>(random() % 10)] = b;
    }
    return numbers;
}

// The ways an integer read stops, each as the text at the read it stops: a letter
// stops it and every later read; a comma or a point behind a number stops the read
// after that number and every later one; a lone sign and a number beyond int are
// taken by their read, whose value is free, and the next read goes on behind
// them; and the end of the input.
enum class stop { letter, comma, point, sign, beyond, end };
constexpr stop stops[] = {stop::letter, stop::comma, stop::point, stop::sign, stop::beyond, stop::end};

// Where it stands: inside a line, or as the last byte before a line end, with
// more lines behind it or none, the input's last. A program that takes more than
// the read may (the byte behind a number, the rest of the line) then reads or
// waits where the reference does not. Every input ends with a line end, as a
// person's last line does: at a terminal a line with none is sent by Ctrl-D and
// only a second one ends the input, which line readers take each in their own
// way (Python's input() drops the line's last byte).
enum class place { inside, line_end, last_line_end };
constexpr place places[] = {place::inside, place::line_end, place::last_line_end};

std::string stop_name(stop way, std::string_view number) {
    std::string name;
    switch (way) {
    case stop::letter: return "uma letra";
    case stop::comma: return (name = "uma vírgula depois de um número (") += std::string(number) += ",)";
    case stop::point: return (name = "um ponto numa leitura de inteiro (") += std::string(number) += ".)";
    case stop::sign: return "um sinal sozinho";
    case stop::beyond: return "um número para lá de int";
    case stop::end: break;
    }
    return "a entrada acaba";
}

bool behind_number(stop way) { return way == stop::comma || way == stop::point; }

std::string_view place_name(place where) {
    switch (where) {
    case place::inside: return "no meio de uma linha";
    case place::line_end: return "no fim de uma linha, com mais linhas depois";
    case place::last_line_end: break;
    }
    return "no fim da última linha";
}

// "uma letra no pedido 2, no fim da última linha"
std::string stop_at(stop way, std::string_view number, std::size_t at, place where) {
    std::string name = stop_name(way, number) + " no pedido " + std::to_string(at + 1);
    return way == stop::end ? name : (name += ", ") += place_name(where);
}

// Numbers apart by blanks, or as `joined` puts them when `random` is given.
std::string laid_out(const std::vector<std::string>& numbers, std::mt19937_64* random) {
    if (random) return joined(numbers, *random);
    std::string text;
    for (const std::string& n : numbers) text += (text.empty() ? "" : " ") + n;
    return text + "\n";
}

// A case of integer reads, `numbers` their values, whose read at `at` stops in
// the way `way`, at the place `where`, with its alternatives: where a read fails,
// its value and those of the reads that fail after it are free.
test_case stopping(const std::vector<std::string>& numbers, std::size_t at, stop way, place where,
                   const std::vector<std::string_view>& choices, std::mt19937_64* random, std::string name) {
    const auto from = [&](std::size_t k) {
        return std::vector<std::string>(numbers.begin() + static_cast<std::ptrdiff_t>(std::min(k, numbers.size())),
                                        numbers.end());
    };
    const std::vector<std::string> before(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(at));
    // The stopping text, and the numbers behind it.
    const std::string& number = numbers[at];
    const std::string text = way == stop::letter ? "x"
                             : way == stop::comma ? number + ","
                             : way == stop::point ? number + "."
                             : way == stop::sign  ? "-"
                             : way == stop::beyond ? "99999999999"
                                                   : "";
    const std::vector<std::string> rest = from(at + 1);
    const bool more = where == place::inside || where == place::line_end;
    std::string input = before.empty() ? std::string() : laid_out(before, random);
    if (way != stop::end) {
        if (!input.empty()) input.back() = ' ';
        input += text;
        if ((where == place::inside || where == place::line_end) && !rest.empty())
            (input += where == place::inside ? ' ' : '\n') += laid_out(rest, where == place::inside ? nullptr : random);
        else input += "\n";
    }
    // What each read is left with: the value it takes, or free.
    std::vector<std::string> values = before;
    if (behind_number(way)) values.push_back(number);
    const bool goes_on = way == stop::sign || way == stop::beyond;
    if (!behind_number(way)) values.push_back("?");
    for (const std::string& next : rest) values.push_back(goes_on && more ? next : "?");
    values.resize(numbers.size());
    // Where the next read goes on to the input's end, that is said too.
    if (goes_on && !more && !rest.empty()) name += ", e a entrada acaba";
    return free_case(std::move(name), std::move(input), laid_out(values, nullptr), choices);
}

// Every way a read stops, at every place in a line, at the read `at` of `numbers`.
std::vector<test_case> every_stop(const std::vector<std::string>& numbers, std::size_t at,
                                  const std::vector<std::string_view>& choices) {
    std::vector<test_case> cases;
    for (stop way : stops)
        for (place where : places) {
            // The input's end has cases of its own.
            if (way == stop::end) continue;
            cases.push_back(stopping(numbers, at, way, where, choices, nullptr, stop_at(way, numbers[at], at, where)));
        }
    return cases;
}

// The fixed cases, then every way a read stops at every place in a line.
std::vector<test_case> with_every_stop(std::vector<test_case> cases, const std::vector<std::string>& numbers,
                                       std::size_t at, const std::vector<std::string_view>& choices) {
    for (test_case& c : every_stop(numbers, at, choices)) cases.push_back(std::move(c));
    return cases;
}

}  // namespace

bool known_program(std::string_view program) {
    for (std::string_view name : program_names)
        if (program == name) return true;
    return false;
}

std::vector<test_case> fixed_cases(std::string_view program) {
    if (program == "evenodd") return with_every_stop(evenodd_cases(), {"10", "20", "30", "40"}, 1, shown);
    if (program == "overten") return with_every_stop(overten_cases(), {"20", "5", "30", "12", "50"}, 3, above_ten_or_not);
    if (program == "stockval") return stockval_cases();
    if (program == "launcher") return launcher_cases();
    if (program == "repeats")
        return with_every_stop(repeats_cases(), {"1", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 4, shown);
    return {};
}

std::vector<test_case> random_cases(std::string_view program, int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<test_case> cases;
    for (int k = 1; k <= count; ++k) {
        const std::string name = "ao acaso " + std::to_string(k);
        std::vector<std::string> numbers;
        bool site = false;
        const unsigned family = static_cast<unsigned>(random() % 10);  // 0-5 valid, 6-7 dressed, 8-9 failing
        if (program == "evenodd" || program == "overten" || program == "repeats") {
            const int n = program == "evenodd" ? 4 : program == "overten" ? 5 : 10;
            if (program == "repeats") {
                numbers = with_repeats(random);
            } else {
                for (int i = 0; i < n; ++i)
                    numbers.push_back(program == "evenodd" ? integer(random, -1000, 1000) : integer(random, -20, 40));
            }
            if (family >= 8) {
                // overten's free values each have two ways to show: at most two of them.
                const std::size_t from = program == "overten" ? 3 : 0;
                const std::size_t at = from + static_cast<std::size_t>(random() % (static_cast<unsigned>(n) - from));
                const stop way = stops[random() % std::size(stops)];
                const place where = places[random() % std::size(places)];
                cases.push_back(stopping(numbers, at, way, where, program == "overten" ? above_ten_or_not : shown,
                                         &random, name + ", " + stop_at(way, numbers[at], at, where)));
                continue;
            }
        } else if (program == "stockval") {
            // Passes until the second quantity is not negative.
            for (bool again = true; again;) {
                for (int i = 0; i < 3; ++i) {
                    const long long quantity = random() % 8 ? between(random, -3, 9) : between(random, INT_MIN, INT_MAX);
                    if (i == 1) again = quantity < 0;
                    numbers.push_back(std::to_string(quantity));
                    numbers.push_back(price(random));
                }
            }
        } else if (program == "launcher") {
            const char* refused[] = {"0", "4", "-1", "5", "100", "-7", "65537", "2147483647"};
            const int passes = static_cast<int>(random() % 3);
            for (int p = 0; p <= passes; ++p) {
                std::string option = p < passes ? refused[random() % 8] : std::to_string(between(random, 1, 3));
                site = option == "1" || option == "2";
                if (family >= 6) option = dressed(option, random);
                for (int i = 0; i < 11; ++i) numbers.push_back(option);
            }
        }
        if (family >= 6 && program != "launcher")
            for (std::string& n : numbers)
                if (n.find_first_of(".e") == n.npos) n = dressed(n, random);
        cases.push_back({name, joined(numbers, random)});
        cases.back().site = site;
    }
    return cases;
}

}  // namespace compara
