/*
 * Holds the table of end-to-end sessions: what is typed into a program, and the exact standard
 * output, standard error and status that must come back. Small helpers build the recurring parts
 * of the output from values written in the table, so the expected results are stated and not
 * computed. Constants and table are built during static initialisation in the order they stand
 * here, which is why the table comes last. sessions() then hands the same entries to the
 * GoogleTest suite and to the JSON printer.
 */
#include "sessions.hpp"

#include "texts.hpp"

using namespace std::literals;

namespace {

// The caller writes both lists out; nothing is sorted here. Positions count from 0, so for 10 20
// 30 40 the even list is (0, 10) (2, 30) and the odd one (1, 20) (3, 40). A value that was not
// read stands as 0: 12abc 5 6 7 gives 12, stops at the letter, and leaves zeros at positions 1 to
// 3.
std::string pairs(const char* even, const char* odd) {
    return concat({prompts(1, 4), "\nVector: (posicao par, conteudo): ", even, "\nVector: (posicao impar, conteudo): ", odd});
}

// Takes the numbers that must be shown, in order of entry and with repeats, and does not compare
// them with ten. For 5 12 10 40 12 the caller passes 12, 40, 12: the 10 is not above ten, and the
// second 12 gets its own line. An empty list gives the prompts alone.
std::string above(std::initializer_list<int> shown) {
    std::string text = prompts(1, 5);
    for (int x : shown) text += concat({"\nNumeros acima de 10: ", std::to_string(x)});
    return text;
}

// count is how many different numbers occur more than once, not how many copies there are, and
// only one of them is shown. 1 1 2 2 3 4 5 6 7 8 gives 2 and 1, while three fives among single
// numbers give 1 and 5. Of several, the first entered is shown: 1 2 2 1 shows 1, although the 2 is
// repeated sooner. Unread places count as zeros, so 7 7 leaves eight of them and gives 2 and 7.
// Without repeats both are 0.
std::string repeated(int count, int shown) {
    return concat({prompts(1, 10), "\nExistem ", std::to_string(count), " numeros repetidos. Os numeros sao:\n ",
                   std::to_string(shown)});
}

// Each prompt is followed by two reads, an integer and a real, and each read goes on where the one
// before stopped. So 2.5 3 4 -1 0 is quantity 2 with price .5, quantity 3 with price 4, and
// quantity -1 with price 0.
std::string product(int k) { return concat({"\nInsira a quantidade e preco para o ", std::to_string(k), " produto: "}); }
// One whole pass without an error message. Only a negative second quantity makes the program ask
// for all three products again; a negative first or third one leaves it at a single pass.
const std::string products = product(1) + product(2) + product(3);
// Follows the prompt of the product with the negative quantity directly, with no line end between.
// A quantity that cannot be read keeps its earlier value: when the input ends after a pass with -1
// as second quantity, a further pass finds the -1 still there and shows the message again.
const std::string erro = "ERRO! Por favor meta valores positivos";
// value is text, so the rounding is part of what is tested. The amount is three times the last
// price that came with a quantity of zero or more, in float. A price of 0.75 gives exactly 2.25, a
// tie that goes to the even digit, 2.2. A price of 1000000.3 is held as 1000000.3125; three times
// that is 3000000.9375, and the nearest float is 3000001.0.
std::string stock(const char* value) { return concat({"\nValor em stock: ", value, " euros."}); }
// The input is not echoed, so the chosen option leaves no trace here and the text after the menu
// brings its own line end.
std::string menu() {
    return concat({prompts(1, 10), "\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta "
                                   "lorvex42\nEscolha a opcao: "});
}
// What the launcher prints when its only round brings no valid option. Each launcher session in
// the table ends this way with status 1, so none opens a page or makes a folder. In the lone minus
// session the sign uses up the first value, nine zeros fill the others, and the tenth zero is the
// option, which is refused with the input at its end.
const std::string refused = menu() + "\nErro! Escolha opcao 1, 2 ou 3";

// The fields stand in the order name, program, input, output, status, errors; an entry that stops
// after the output leaves the last two at their defaults. Names become test names, so they must be
// unique and hold only letters, digits and underscores. Input with a zero byte needs the sv
// suffix, which keeps the length that a plain literal would lose at that byte. Lines and columns
// in the messages count from 1: in 12abc the letter a is at column 3.
const session table[] = {
    {"evenodd_pairs", "evenodd", "10 20 30 40", pairs("(0, 10) (2, 30)", "(1, 20) (3, 40)")},
    {"evenodd_negative_and_equal", "evenodd", "-5\n7\n-5\n7\n", pairs("(0, -5) (2, -5)", "(1, 7) (3, 7)")},
    {"evenodd_letters_stop_the_reads", "evenodd", "12abc 5 6 7", pairs("(0, 12) (2, 0)", "(1, 0) (3, 0)"), 0,
     "evenodd: a leitura parou em 'a' (linha 1, coluna 3): os valores seguintes nao sao lidos\n"},
    {"evenodd_empty_input", "evenodd", "", pairs("(0, 0) (2, 0)", "(1, 0) (3, 0)")},
    {"evenodd_windows_line_ends", "evenodd", "1\r\n2\r\n3\r\n4\r\n", pairs("(0, 1) (2, 3)", "(1, 2) (3, 4)")},
    {"evenodd_nul_bytes", "evenodd", "1\0 2 3 4"sv, pairs("(0, 1) (2, 0)", "(1, 0) (3, 0)"), 0,
     "evenodd: a leitura parou em '\\x00' (linha 1, coluna 2): os valores seguintes nao sao lidos\n"},
    {"evenodd_saturated", "evenodd", "99999999999 -99999999999 +8 -0",
     pairs("(0, 2147483647) (2, 8)", "(1, -2147483648) (3, 0)")},
    {"overten_each_above_ten_in_order", "overten", "5 12 10 40 12", above({12, 40, 12})},
    {"overten_ten_is_not_above", "overten", "10\n11\n-20\n0\n9\n", above({11})},
    {"overten_none_above", "overten", "1 2 3 4 5", above({})},
    {"overten_point_stops_the_reads", "overten", "3.9 20 30 40 50", above({}), 0,
     "overten: a leitura parou em '.' (linha 1, coluna 2): um numero inteiro escreve-se sem ponto\n"},
    {"overten_lone_minus", "overten", "- 50 1 2 3 4", above({50}), 0,
     "overten: a leitura parou em '-' (linha 1, coluna 1): um sinal sem algarismos nao e um numero\n"},
    {"stockval_three_times_the_last_price", "stockval", "1 1\n2 2\n3 4.5\n", products + stock("13.5")},
    {"stockval_negative_third_quantity", "stockval", "1 1\n1 2\n-1 5\n", products + erro + stock("6.0")},
    {"stockval_negative_first_quantity_does_not_repeat", "stockval", "-1 5 1 2 1 3",
     product(1) + erro + product(2) + product(3) + stock("9.0")},
    {"stockval_negative_second_quantity_repeats", "stockval", "1 1\n-1 1\n1 1\n1 1\n1 1\n1 1\n",
     product(1) + product(2) + erro + product(3) + products + stock("3.0")},
    {"stockval_zero_quantity_is_accepted", "stockval", "0 1 0 2 0 7", products + stock("21.0")},
    {"stockval_prices", "stockval", "1 1 1 1 1 0.1", products + stock("0.3")},
    // Common prices that a short decimal rounded twice would get wrong.
    {"stockval_common_prices", "stockval", "1 1 1 1.45 1 1.45", products + stock("4.4")},
    {"stockval_five_cents", "stockval", "1 1 1 1 1 0.05", products + stock("0.2")},
    {"stockval_above_two_million", "stockval", "1 1 1 1 1 2000000.1", products + stock("6000000.5")},
    // x87 arithmetic kept in extended precision would give 20233353.0.
    {"stockval_rounded_once_to_float", "stockval", "1 1 1 1 1 6744451", products + stock("20233352.0")},
    {"stockval_exponent_mark_without_digits", "stockval", "1 2e 1 3 1 4", products + stock("12.0")},
    {"stockval_negative_price", "stockval", "1 1 1 1 1 -2.5", products + stock("-7.5")},
    {"stockval_float_not_double", "stockval", "1 1 1 1 1 1000000.3", products + stock("3000001.0")},
    {"stockval_halfway", "stockval", "1 1 1 1 1 0.75", products + stock("2.2")},
    {"stockval_beyond_the_largest_float", "stockval", "1 1 1 1 1 2e38", products + stock("inf")},
    {"stockval_large", "stockval", "1 1 1 1 1 1e30",
     products + stock("3000000196258126111458713403392.0")},
    // Exponents of nineteen digits and more, beyond any float, on both sides: past
    // 2^63 and 2^64 a count that wrapped around would give a small or negative power.
    {"stockval_exponent_of_nineteen_digits", "stockval", "1 1 1 1 1 1e9999999999999999999", products + stock("inf")},
    {"stockval_exponent_past_two_to_the_63", "stockval", "1 1 1 1 1 1e9223372036854775808", products + stock("inf")},
    {"stockval_exponent_past_two_to_the_64", "stockval", "1 1 1 1 1 1e+18446744073709551617", products + stock("inf")},
    {"stockval_negative_exponent_of_nineteen_digits", "stockval", "1 1 1 1 1 7e-9999999999999999999",
     products + stock("0.0")},
    {"stockval_negative_exponent_past_two_to_the_64", "stockval", "1 1 1 1 1 1e-18446744073709551617",
     products + stock("0.0")},
    {"stockval_negative_price_below_the_smallest_float", "stockval", "1 1 1 1 1 -5e-99999999999999999999",
     products + stock("-0.0")},
    {"stockval_many_digits_against_a_huge_negative_exponent", "stockval",
     "1 1 1 1 1 100000000000000000000000000000000000000000000000000e-9223372036854775809", products + stock("0.0")},
    {"stockval_tiny_fraction_against_a_huge_exponent", "stockval",
     "1 1 1 1 1 0.0000000000000000000000000000000000000000000000001e18446744073709551616", products + stock("inf")},
    {"stockval_huge_exponent_then_more_answers", "stockval", "1 1e99999999999999999999 1 2 1 3", products + stock("9.0")},
    {"stockval_quantity_with_a_point", "stockval", "2.5 3 4 -1 0", products + erro + stock("12.0")},
    {"stockval_windows_line_ends", "stockval", "1 1\r\n2 2\r\n3 4.5\r\n", products + stock("13.5")},
    {"stockval_empty_input", "stockval", "", products + stock("0.0")},
    {"stockval_ends_at_the_end_of_input", "stockval", "1 1 -1 1 1 1", product(1) + product(2) + erro + product(3), 1,
     "stockval: a entrada acabou antes de uma segunda quantidade que nao seja negativa\n"},
    {"stockval_ends_at_a_letter", "stockval", "1 1 -1 1 1 1x 5", product(1) + product(2) + erro + product(3), 1,
     "stockval: a leitura parou em 'x' (linha 1, coluna 13) antes de uma segunda quantidade que nao seja negativa\n"},
    {"stockval_ends_at_an_exponent_mark", "stockval", "1 1 -1 1 1 1e", product(1) + product(2) + erro + product(3), 1,
     "stockval: a entrada acabou antes de uma segunda quantidade que nao seja negativa\n"},
    // The last read of the pass was a real, and a point can begin a real.
    {"stockval_a_point_after_a_real_goes_on", "stockval", "1 1 -1 1 1 2.5.5 1 1 1 1 1",
     product(1) + product(2) + erro + product(3) + products + stock("3.0"), 0,
     "stockval: a leitura parou em '.' (linha 1, coluna 15): um numero inteiro escreve-se sem ponto\n"},
    // Past white space the rest is unknown until the next pass has asked for it.
    {"stockval_ends_at_the_end_after_a_line_end", "stockval", "1 1\n-1 1\n1 1\n",
     product(1) + product(2) + erro + product(3) + product(1) + product(2) + erro + product(3), 1,
     "stockval: a entrada acabou antes de uma segunda quantidade que nao seja negativa\n"},
    {"stockval_ends_at_a_letter_after_a_blank", "stockval", "1 1 -1 1 1 1 x 5 5 5",
     product(1) + product(2) + erro + product(3) + product(1) + product(2) + erro + product(3), 1,
     "stockval: a leitura parou em 'x' (linha 1, coluna 14): os valores seguintes nao sao lidos\n"
     "stockval: a leitura parou em 'x' (linha 1, coluna 14) antes de uma segunda quantidade que nao seja negativa\n"},
    {"stockval_lone_minus_goes_on", "stockval", "1 1 -1 1 1 1 - 2 2 2 2 2 2",
     product(1) + product(2) + erro + product(3) + products + stock("6.0"), 0,
     "stockval: a leitura parou em '-' (linha 1, coluna 14): um sinal sem algarismos nao e um numero\n"},
    {"stockval_lone_point_goes_on", "stockval", "1 1 -1 1 1 1 . 4 4 4 4 4",
     product(1) + product(2) + erro + product(3) + products + stock("12.0"), 0,
     "stockval: a leitura parou em '.' (linha 1, coluna 14): um numero inteiro escreve-se sem ponto\n"},
    // Why a read stopped, on standard error, in every program: at a comma, a letter,
    // a lone sign, a point and the end of the input. Standard output stays as it was.
    {"evenodd_commas_between_the_numbers", "evenodd", "1,2,3,4", pairs("(0, 1) (2, 0)", "(1, 0) (3, 0)"), 0,
     "evenodd: a leitura parou na virgula (linha 1, coluna 2): separe os numeros com espacos ou Enter, nao com virgulas\n"},
    {"evenodd_letter_on_the_second_line", "evenodd", "1 2\n3 x 4", pairs("(0, 1) (2, 3)", "(1, 2) (3, 0)"), 0,
     "evenodd: a leitura parou em 'x' (linha 2, coluna 3): os valores seguintes nao sao lidos\n"},
    {"evenodd_lone_minus_goes_on", "evenodd", "- 5 6 7", pairs("(0, 0) (2, 6)", "(1, 5) (3, 7)"), 0,
     "evenodd: a leitura parou em '-' (linha 1, coluna 1): um sinal sem algarismos nao e um numero\n"},
    {"evenodd_point_in_an_integer", "evenodd", "3.9 4 5 6", pairs("(0, 3) (2, 0)", "(1, 0) (3, 0)"), 0,
     "evenodd: a leitura parou em '.' (linha 1, coluna 2): um numero inteiro escreve-se sem ponto\n"},
    {"evenodd_input_ends_early", "evenodd", "1 2\n", pairs("(0, 1) (2, 0)", "(1, 2) (3, 0)")},
    {"overten_commas_between_the_numbers", "overten", "20,30 1 1 1", above({20}), 0,
     "overten: a leitura parou na virgula (linha 1, coluna 3): separe os numeros com espacos ou Enter, nao com virgulas\n"},
    {"overten_letter", "overten", "20 x", above({20}), 0,
     "overten: a leitura parou em 'x' (linha 1, coluna 4): os valores seguintes nao sao lidos\n"},
    {"overten_input_ends_early", "overten", "20 30", above({20, 30})},
    {"stockval_decimal_comma", "stockval", "1 2\n1 4,5\n1 3\n", products + stock("12.0"), 0,
     "stockval: a leitura parou na virgula (linha 2, coluna 4): escreva os numeros com ponto, por exemplo 4.5\n"},
    {"stockval_comma_between_quantities", "stockval", "1,2 1 2 1 3", products + stock("0.0"), 0,
     "stockval: a leitura parou na virgula (linha 1, coluna 2): separe os numeros com espacos ou Enter, nao com "
     "virgulas\n"},
    {"repeats_commas_between_the_numbers", "repeats", "1,1", repeated(1, 0), 0,
     "repeats: a leitura parou na virgula (linha 1, coluna 2): separe os numeros com espacos ou Enter, nao com virgulas\n"},
    {"repeats_letter", "repeats", "5 5 x", repeated(2, 5), 0,
     "repeats: a leitura parou em 'x' (linha 1, coluna 5): os valores seguintes nao sao lidos\n"},
    {"repeats_lone_minus_goes_on", "repeats", "- 1 2 3 4 5 6 7 8 9", repeated(0, 0), 0,
     "repeats: a leitura parou em '-' (linha 1, coluna 1): um sinal sem algarismos nao e um numero\n"},
    {"repeats_point_in_an_integer", "repeats", "1.5", repeated(1, 0), 0,
     "repeats: a leitura parou em '.' (linha 1, coluna 2): um numero inteiro escreve-se sem ponto\n"},
    {"repeats_input_ends_early", "repeats", "1 2", repeated(1, 0)},
    {"launcher_commas_between_the_values", "launcher", "1,1", refused, 1,
     "launcher: a leitura parou na virgula (linha 1, coluna 2): separe os numeros com espacos ou Enter, nao com "
     "virgulas\nlauncher: a leitura parou em ',' (linha 1, coluna 2) antes de uma opcao valida\n"},
    {"launcher_letter", "launcher", "x", refused, 1,
     "launcher: a leitura parou em 'x' (linha 1, coluna 1): os valores seguintes nao sao lidos\n"
     "launcher: a leitura parou em 'x' (linha 1, coluna 1) antes de uma opcao valida\n"},
    {"launcher_lone_minus_then_the_end", "launcher", "- 0 0 0 0 0 0 0 0 0 0", refused, 1,
     "launcher: a leitura parou em '-' (linha 1, coluna 1): um sinal sem algarismos nao e um numero\n"
     "launcher: a entrada acabou antes de uma opcao valida\n"},
    {"launcher_point_in_a_value", "launcher", "1.5", refused, 1,
     "launcher: a leitura parou em '.' (linha 1, coluna 2): um numero inteiro escreve-se sem ponto\n"
     "launcher: a leitura parou em '.' (linha 1, coluna 2) antes de uma opcao valida\n"},
    {"launcher_empty_input", "launcher", "", refused, 1, "launcher: a entrada acabou antes de uma opcao valida\n"},
    {"repeats_none", "repeats", "1 2 3 4 5 6 7 8 9 10", repeated(0, 0)},
    {"repeats_one_number_twice", "repeats", "3 9 4 7 9 1 2 5 6 8", repeated(1, 9)},
    {"repeats_one_number_three_times", "repeats", "5 5 5 1 2 3 4 6 7 8", repeated(1, 5)},
    {"repeats_two_numbers", "repeats", "1 1 2 2 3 4 5 6 7 8", repeated(2, 1)},
    {"repeats_first_entered_is_shown", "repeats", "1 2 2 1 3 4 5 6 7 8", repeated(2, 1)},
    {"repeats_at_the_last_position", "repeats", "1 2 3 4 5 6 7 8 9 1", repeated(1, 1)},
    {"repeats_unread_values_are_zero", "repeats", "7 7", repeated(2, 7)},
};

}  // namespace

// A view of the static table, not a copy, valid until the program ends. The table is filled at run
// time before main, so a static initialiser in another file must not count on finding it ready.
std::span<const session> sessions() { return table; }
