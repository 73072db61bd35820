// valores-compara: the matchers of the free parts, each against its rules, and
// the tool end to end, on the reference programs and on learners' programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cases.hpp"
#include "judge.hpp"
#include "locale.hpp"
#include "report.hpp"
#include "results.hpp"
#include "run.hpp"
#include "texts.hpp"

namespace {

// The texts below are put together into whole transcripts, so a reference or a learner's output is
// built from the same pieces. Those that ask for something end in a blank and no line end, since
// the answer is typed on the same line.
const std::string ten = prompts(1, 10);
const std::string option = "\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta lorvex42"
                           "\nEscolha a opcao: ";
const std::string refused = "\nErro! Escolha opcao 1, 2 ou 3";
const std::string folder = "\nO programa acria uma pasta com o nome lorvex42";
const std::string site = "\nO programa abre 1 seguidas o site ";

// The launcher's option may be asked by any text, or none, before or after the ten
// values; the sites may be any host name without a scheme. Nothing else is free.
TEST(compara_matchers, launcher_allows_the_option_anywhere_around_the_values_and_any_host) {
    // Two passes: the first option is refused, which brings the ten values and the option round
    // again, and the second makes the folder. The site transcript is a single pass, so between
    // them the rows cover both actions and the repeat after a refusal.
    const std::string to_folder = ten + option + refused + ten + option + folder;
    const std::string to_site = ten + option + site + "www.duckduckgo.com";
    const struct {
        // Refers to one of the two transcripts above, which outlive the table. The learner's text
        // is held by value because it is put together in the row itself.
        const std::string& reference;
        std::string learner;
        bool right;
    } cases[] = {
        {to_folder, to_folder, true},
        {to_folder, "\nOpcao? " + ten + refused + "\nOpcao? " + ten + folder, true},  // asked before
        {to_folder, ten + refused + ten + folder, true},                              // not asked at all
        {to_folder, ten + "\n> " + refused + "\nOpcao? " + ten + folder, true},        // either, pass by pass
        {to_site, ten + site + "example.org", true},
        {to_site, "\nOpcao: " + ten + site + "www.wikipedia.org", true},
        {to_folder, "\nOpcao? " + ten + "\nOpcao? " + refused + ten + folder, false},  // before and after
        {to_folder, ten + option + ten + option + folder, false},                     // no refusal
        {to_folder, ten + option + refused + ten + option + folder + "\n", false},    // a line end after
        {to_folder, ten + option + refused + refused + ten + option + folder, false},
        {to_folder, ten + option + folder, false},                                    // a pass too few
        {to_folder, prompts(0, 9) + option + refused + ten + option + folder, false}, // counted from 0
        {to_site, ten + site + "https://example.org", false},                         // a scheme
        {to_site, ten + site + "exemplo", false},                                     // no host name
        {to_site, ten + site + "-www.example.org", false},                            // a label's ends
        {to_site, ten + site + "www-.example.org", false},
        {to_site, ten + site + "www.example-.org", false},
        {to_site, ten + site + "www.ex-ample.org", true},
        {to_site, ten + site + "example.org\n", false},
        {to_site, ten + "\nO programa abre 2 seguidas o site example.org", false},
        {to_site, ten + folder, false},                                               // the other action
    };
    // EXPECT rather than ASSERT, so that one wrong row doesn't hide the others. The learner's text
    // is printed because the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(compara::launcher_output(c.reference, c.learner).right, c.right) << c.learner;
}

// Repeats: any of the three tallies, any number entered twice or more, and any
// number when none was.
TEST(compara_matchers, repeats_allows_each_tally_and_each_repeated_number) {
    // The count is taken as text, not as a number, so that rows can try forms that a number can't
    // carry, such as \"02\". An empty second text gives a message with no number shown at all.
    const auto message = [](const std::string& count, const std::string& shown) {
        return concat({ten, "\nExistem ", count, " numeros repetidos. Os numeros sao:\n ", shown});
    };
    // The 1 is there twice and the 2 three times: 2 different numbers, 2 + 3 = 5 entries, and 1 +
    // 2 = 3 entries after the first of each. A tally of 4 fits none of these, and the 3, entered
    // once, can't be the number shown.
    const std::string twice = "1 1 2 2 2 3 4 5 6 7\n";  // 2 numbers, 5 entries, 3 after the first
    // Ten different values, so the only right count is 0. The number shown is then free: 0, -7 and
    // 42 are accepted though none of them was entered.
    const std::string none = "1 2 3 4 5 6 7 8 9 10\n";
    const struct {
        // The matcher gets the values as they were typed, not a reference transcript, because it
        // needs them to work out which tallies and numbers are allowed.
        const std::string& input;
        std::string learner;
        bool right;
    } cases[] = {
        {twice, message("2", "1"), true},  {twice, message("5", "2"), true},   {twice, message("3", "1"), true},
        {none, message("0", "0"), true},   {none, message("0", "-7"), true},   {none, message("0", "42"), true},
        {twice, message("4", "1"), false},  // no tally of the rules
        {twice, message("2", "3"), false},  // not repeated
        {twice, message("02", "1"), false}, {twice, message("2", "1") + "\n", false},
        {none, message("1", "0"), false},   {twice, message("2", "") , false},
        {twice, concat({ten, "\nExistem 2 numero repetidos. Os numeros sao:\n 1"}), false},
        {twice, concat({prompts(1, 9), "\nExistem 2 numeros repetidos. Os numeros sao:\n 1"}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compara::repeats_output(c.input, c.learner).right, c.right) << c.learner;
}

// What a reader sees of a learner's bytes: text as it is, every control, every
// byte that is not UTF-8 and every mark that reorders text as an escape.
TEST(compara_matchers, a_learners_bytes_are_made_visible_and_valid_utf8_stays_text) {
    const struct {
        std::string_view bytes, seen;
    } cases[] = {
        {"Patr\xc3\xad" "cia \xe2\x80\x98x\xe2\x80\x99", "Patr\xc3\xad" "cia \xe2\x80\x98x\xe2\x80\x99"},
        {"\x1b]0;T\x07\x1b[2J", "\\x1b]0;T\\x07\\x1b[2J"},
        {"a\nb\tc\rd\\", "a\\nb\\tc\\rd\\\\"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                       // a character cut short
        {"\xc0\xaf", "\\xc0\\xaf"},              // an overlong form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // a surrogate
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},     // a C1 control, as some terminals obey it
        {"\xe2\x80\xae" "abc", "\\xe2\\x80\\xaeabc"},  // a mark that turns the text around
        {"\x7f", "\\x7f"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(compara::visible(c.bytes), c.seen) << c.seen;
}

// Side by side, the mark under the learner's line stands where its text ends
// early, and a line's letters count as one column each.
TEST(compara_matchers, the_side_by_side_view_marks_both_columns_even_at_a_lines_end) {
    const std::string view = compara::compared("\nInsira: 1\n", "\nInsira: ", 9, "");
    EXPECT_EQ(view, "esperado       veio\n[\\n]           [\\n]\n[Insira: 1\\n]  [Insira: ]\n"
                    "         ^              ^\n") << view;
    const std::string accented = compara::compared("\n\xc3\xa9 1", "\n\xc3\xa9 2", 4, "");
    EXPECT_NE(accented.find("[\xc3\xa9 1]     [\xc3\xa9 2]\n   ^         ^\n"), std::string::npos) << accented;
}

// Runs the tool as a person would call it: the options, then the name of the exercise, then the
// learner's command word by word. The default seed is fixed, so the random cases are the same in
// every run and the tests can count on their results.
run_result compare(const std::string& name, const std::vector<std::string>& command,
                   const std::vector<std::string>& options = {"--casos", "10", "--semente", "7"},
                   const std::string& dir = {}) {
    // The report in plain ASCII, as where the terminal's character set is not UTF-8.
    setenv("LC_ALL", "C", 1);
    // The order matters: the options go before the name, and what follows the name is the
    // learner's command. A test that needs another order or no name at all has to call run itself.
    run_options o;
    o.arguments = options;
    o.arguments.push_back(name);
    o.arguments.insert(o.arguments.end(), command.begin(), command.end());
    o.dir = dir;
    return run("valores-compara", "", o);
}

// Under a difference, its kind in plain words where it is one that learners meet
// most; and a free value that the learner did not print as an int shown as free.
TEST(compara_matchers, a_common_difference_is_said_in_plain_words_and_a_free_value_as_free) {
    const struct {
        std::string_view expected, got;
        std::size_t at;
        std::string_view words;
    } cases[] = {
        {"\nInsira o 1: ", "Insira o 1: ", 0, "falta a mudança de linha (\\n) no começo"},
        {"1: \nInsira o 2: ", "1: Insira o 2: ", 3, "falta uma mudança de linha (\\n)"},
        {"(3, 40)", "(3, 40)\n", 7, "há uma mudança de linha a mais no fim"},
        {"(3, 40)", "(3, 40) ", 7, "há texto a mais no fim"},
        {"(3, 40)", "(3, ", 4, "falta texto no fim"},
        {"(1, 20)", "(1, 21)", 5, "o número difere"},
        {"(1, 20)", "(1, 2)", 5, "o número difere"},
        {"(1, 20)", "(1, -20)", 4, "o número difere"},
        {"conteudo", "conteúdo", 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(compara::in_words(c.expected, c.got, c.at), c.words) << c.got;
    const std::string pattern = "(0, " + std::string(compara::any_value) + ") (2, " + std::string(compara::any_value) + ")";
    EXPECT_EQ(compara::filled(pattern, "(0, -7) (2, 99999999999)"), "(0, -7) (2, <um int>)");
}

TEST(compara_matchers, a_signal_is_named_by_the_standard_by_the_system_or_by_its_number) {
    // These names keep their accents because signal_name is called directly. In the reports that
    // compare gets, the same words come without them, as in \"acesso invalido a memoria\".
    EXPECT_EQ(compara::signal_name(SIGSEGV), "SIGSEGV (acesso inválido à memória)");
    EXPECT_EQ(compara::signal_name(SIGPIPE), "SIGPIPE (escreveu para um tubo fechado)");
    EXPECT_EQ(compara::signal_name(SIGXFSZ), "SIGXFSZ (escreveu um ficheiro grande demais)");
    // A number that has no signal name still gives a usable text, with the number itself in it.
    EXPECT_EQ(compara::signal_name(99), "número 99");
}

// Programs run directly come from LEARNERS_DIR. The Python and shell scripts come from
// LEARNERS_SOURCE and need their interpreter as the first word of the command.
std::string learner(const char* name) { return std::string(LEARNERS_DIR) + "/" + name; }
std::string source(const char* name) { return std::string(LEARNERS_SOURCE) + "/" + name; }

// `report` with each line that was broken to fit 80 columns joined again.
std::string unwrapped(std::string report) {
    for (std::size_t at; (at = report.find("\n    ")) != report.npos;) {
        // A broken line goes on four columns in from its own, which is no shown line.
        const std::size_t begin = report.rfind('\n', at - 1) + 1;
        const std::size_t own = report.find_first_not_of(' ', begin) - begin;
        const std::size_t next = report.find_first_not_of(' ', at + 1) - at - 1;
        if (next != own + 4 || report[at + 1 + next] == '[' || report[at + 1 + next] == '^') {
            report[at] = '\r';  // kept: marked so as not to be found again
            continue;
        }
        report.erase(at + 1, next);
        report[at] = ' ';
    }
    for (char& c : report) c = c == '\r' ? '\n' : c;
    return report;
}

// The text after "Primeiro caso errado, o ": the first wrong case's number and name.
std::string first_wrong(const std::string& report) {
    const std::string text = unwrapped(report), mark = "\nPrimeiro caso errado, o ";
    const std::size_t at = text.find(mark);
    return at == text.npos ? "" : text.substr(at + mark.size(), text.find('\n', at + 1) - at - mark.size());
}

// A copy of a reference program, in a folder that goes when the tests end: the
// reference's own file is never a learner's.
std::string copied(const std::string& name) {
    static const struct copies_folder {
        std::string path = temporary_folder();
        ~copies_folder() { std::filesystem::remove_all(path); }
    } copies;
    const std::string copy = copies.path + "/" + name;
    std::filesystem::copy_file(program(name), copy, std::filesystem::copy_options::skip_existing);
    return copy;
}

TEST(compara, each_reference_program_is_right_against_a_copy_of_itself_in_both_modes) {
    for (const char* name : {"evenodd", "overten", "stockval", "launcher", "repeats"})
        for (const char* mode : {"", "--de-uma-vez"}) {
            std::vector<std::string> options = {"--casos", "10", "--semente", "7"};
            if (*mode) options.push_back(mode);
            const run_result r = compare(name, {copied(name)}, options);
            EXPECT_EQ(r.status, 0) << name << mode << "\n" << r.out;
            EXPECT_NE(r.out.find(*mode ? "\na entrada de uma vez, num tubo" : "\nnum pseudo-terminal"),
                      std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("ERRADO"), std::string::npos) << r.out;
        }
}

// The cases themselves: the reference finishes every one before its input ends,
// but those that are meant to end early, and each free case has its alternatives.
TEST(compara, the_reference_finishes_every_case_before_its_input_ends) {
    for (const char* name : {"evenodd", "overten", "stockval", "launcher", "repeats"}) {
        std::vector<compara::test_case> cases = compara::fixed_cases(name);
        // The random cases are added behind the fixed ones, so both kinds go through the same
        // checks.
        for (auto& c : compara::random_cases(name, 40, 11)) cases.push_back(c);
        for (const compara::test_case& c : cases) {
            compara::setup s;
            s.command = {program(name)};
            s.input = c.input;
            // Some cases expect the folder to be there before the program starts, so this must be
            // carried over along with the input.
            s.folder_there = c.folder_there;
            const compara::outcome o = compara::run(s);
            EXPECT_EQ(o.status, 0) << name << ": " << c.name << "\n" << c.input;
            // The case's name decides what is expected of it. A case whose input is meant to end
            // early must keep these words in its name, and no other case may use them.
            const bool ends_early = c.name.find("a entrada acaba") != std::string::npos;
            // More waits than lines means that the program asked again after the last line was
            // given. Comparing for equality checks both ways: an ordinary case must not run out of
            // input, and one that is meant to must really do so.
            EXPECT_EQ(o.waits.size() > o.lines, ends_early) << name << ": " << c.name << "\n" << c.input;
            if (ends_early) {
                EXPECT_FALSE(c.alternatives.empty()) << c.name;
            }
        }
    }
}

// Each learner's program, right in the free ways, or wrong in a way learners are:
// the wrong ones fail first at the case that shows their fault, with its reason.
struct learner_case {
    // The plain pointers in this struct hold string literals. The command owns its strings,
    // because learner and source return temporaries.
    const char* program;
    // Needs at least one word: the first is checked for a missing interpreter, and the last, the
    // program or script, serves as the label in messages.
    std::vector<std::string> command;
    // Only a part of the name, which has to begin within the first characters of it. Text that
    // starts with \"caso 1 (\" fixes the case's number; text that starts at the bracket leaves the
    // number free, so cases can be added before it.
    const char* first;  // the first wrong case's name; empty: all right
    // Looked for anywhere in the report, so it may be part of a line or run over a line end.
    const char* says;   // a line of the report
    std::string dir = {};
};

std::vector<learner_case> learner_cases() {
    const std::string python = PYTHON3, java = JAVA_LEARNERS, node = NODE_JS;
    return {
        // Waits for input in poll, select and epoll are waits as a read's are.
        {"evenodd", {learner("evenodd_polls_first")}, "", "casos certos"},
        {"evenodd", {python, source("evenodd_select.py")}, "", "casos certos"},
        {"evenodd", {node, source("evenodd_readline.js")}, "", "casos certos"},
        {"evenodd", {learner("evenodd_right_no_flush")}, "", "casos certos"},
        {"evenodd", {learner("evenodd_right_flushed")}, "", "casos certos"},
        {"evenodd", {learner("evenodd_right_cin")}, "", "casos certos"},
        // glibc keeps the end of the input once seen: a cleared std::cin does not wait again.
        {"evenodd", {learner("evenodd_cin_cleared")}, "", "casos certos"},
        {"evenodd", {python, source("evenodd_right.py")}, "", "o python mostra o pedido do input()"},
        {"launcher", {learner("launcher_asked_first")}, "", "casos certos"},
        {"launcher", {learner("launcher_right_commands")}, "", "casos certos"},
        {"repeats", {learner("repeats_each_entry")}, "", "casos certos"},
        {"stockval", {learner("stockval_free_ways")}, "", "casos certos"},
        // A value whose read failed is free in every case, whatever it is given as.
        {"evenodd", {learner("evenodd_free_as_7")}, "", "casos certos"},
        {"evenodd", {learner("evenodd_from_1")}, "caso 1 (10, 20, 30 e 40)",
         "ERRADO em 42 casos (1-42): a saida difere do esperado"},
        {"evenodd", {learner("evenodd_line_end")}, "caso 1 (10, 20, 30 e 40)", "ha mais texto do que o esperado"},
        {"evenodd", {learner("evenodd_line_end")}, "caso 1 (10, 20, 30 e 40)", "^\n  ha uma mudanca de linha a mais no fim\n"},
        {"evenodd", {learner("evenodd_stops_asking")}, "(uma letra: essa leitura e as seguintes falham)",
         "(0, 1) (2, <um int>)\\n]\n      [Vector: (posicao impar, conteudo): (1, <um int>) (3, <um int>)]\n"},
        {"overten", {learner("overten_at_least")}, "caso 1 (10 nao e mostrado, 11 e)", "a saida difere"},
        {"overten", {learner("overten_twice")}, "caso 1 (10 nao e mostrado, 11 e)", "a saida difere"},
        {"stockval", {learner("stockval_double")}, "(o preco 1000000.3, arredondado a float", "a saida difere"},
        {"stockval", {learner("stockval_summed")}, "caso 1 (quantidades 1, 2 e 3", "a saida difere"},
        {"launcher", {learner("launcher_refused_ends")}, "(as opcoes 0, 4 e -1 sao recusadas, depois 2)", "falta"},
        {"evenodd", {python, source("evenodd_reads_all_first.py")}, "caso 1 (",
         "esperou pela entrada sem mostrar o pedido \"\\nInsira o 1 do valor a guardar: \""},
        {"evenodd", {python, source("evenodd_reads_all_first.py")}, "caso 1 (",
         "da saida; o que estava no ecra quando esperou:\n    nada\n"},
        {"evenodd", {learner("evenodd_enter_to_end")}, "caso 1 (",
         "quando esperou:\n    [Insira o 4 do valor a guardar: \\n]\n    [Vector: (posicao par"},
        {"evenodd", {"sh", source("evenodd_cat_first.sh")}, "caso 1 (", "esperou pela entrada sem mostrar o pedido"},
        {"evenodd", {"sh", source("evenodd_cat_first.sh")}, "caso 1 (", "o programa e um script da shell"},
        {"evenodd", {learner("evenodd_never_flushed")}, "caso 1 (", "esperou pela entrada sem mostrar o pedido"},
        {"evenodd", {learner("evenodd_reads_first")}, "caso 1 (", "esperou pela entrada sem mostrar o pedido"},
        {"evenodd", {learner("evenodd_reads_all_first")}, "caso 1 (", "esperou pela entrada sem mostrar o pedido"},
        {"evenodd", {learner("evenodd_enter_to_end")}, "caso 1 (", "pediu mais entrada do que o caso tem"},
        {"evenodd", {learner("evenodd_cin_uncleared")}, "(um sinal sozinho seguido de um branco)", "a saida difere"},
        {"evenodd", {learner("evenodd_percent_i")}, "(zeros a esquerda e o sinal +: 010 e 10)", "a saida difere"},
        {"evenodd", {learner("evenodd_stops_asking")}, "(uma letra: essa leitura e as seguintes falham)",
         "a saida difere"},
        {"evenodd", {learner("evenodd_short")}, "(os limites de int, para la de 16 bits)", "a saida difere"},
        {"evenodd", {learner("evenodd_colour")}, "caso 1 (", "a saida difere"},
        {"evenodd", {learner("evenodd_status_1")}, "caso 1 (", "terminou com o estado 1, e nao 0"},
        // The end of the input is final, and the programs write no message.
        {"evenodd", {python, source("evenodd_input_after_end.py")}, "(a entrada acaba no pedido 1)",
         "esperou por mais entrada depois do fim da entrada, na linha 3, coluna 32 da saida"},
        // A read that takes the byte behind its number reads on where the rules stop.
        {"evenodd", {learner("evenodd_takes_next_byte")},
         "(uma virgula depois de um numero (20,) no pedido 2, no fim de uma linha, com mais linhas depois)",
         "esperou pela linha 2 da entrada, que a referencia nao le"},
        {"evenodd", {learner("evenodd_says_why")}, "(uma letra: essa leitura e as seguintes falham)",
         "escreveu na saida de erros: [valor invalido\\n]"},
        {"evenodd", {learner("evenodd_pause")}, "caso 1 (", "o programa iniciou outro programa: pause"},
        {"evenodd", {learner("evenodd_crash")}, "caso 1 (", "terminou com o sinal SIGSEGV (acesso invalido a memoria)"},
        // A signal after the whole right output is wrong still.
        {"evenodd", {learner("evenodd_aborts_at_end")}, "caso 1 (", "): terminou com o sinal SIGABRT (abortou)\n"},
        {"evenodd", {learner("evenodd_crash")}, "caso 1 (", "a saida de erros, no fim:\n    [a escrever o resultado\\n]"},
        {"stockval", {learner("stockval_one_scanf")}, "(um sinal sozinho na terceira quantidade)", "a saida difere"},
        {"stockval", {learner("stockval_17_digits")}, "(o preco 1e17: todos os algarismos do valor)",
         "a saida difere"},
        {"stockval", {learner("stockval_buffer_40")}, "(o preco 1e17: todos os algarismos do valor)",
         "terminou com o sinal SIGABRT"},
        {"stockval", {learner("stockval_buffer_40")}, "(o preco 1e17: todos os algarismos do valor)",
         "buffer overflow detected"},
        {"repeats", {learner("repeats_counts_by_value")}, "(valores fora de 0 a 99 e os limites de int)",
         "a contagem de numeros repetidos"},
        {"repeats", {learner("repeats_counts_pairs")}, "(um numero quatro vezes)", "a contagem de numeros repetidos"},
        {"launcher", {learner("launcher_never_opens")}, "caso 1 (", "o programa nao abriu o navegador"},
        // A call is an opener's process, not a line in a file that a program wrote.
        {"launcher", {learner("launcher_forges_call")}, "caso 1 (", "o programa nao abriu o navegador"},
        {"launcher", {learner("launcher_other_host")}, "caso 1 (",
         "o programa abriu outro endereco (xdg-open https://www.google.com) e nao o que mostrou (www.duckduckgo.com)"},
        {"launcher", {learner("launcher_mode_644")}, "(a opcao 3 cria a pasta lorvex42)",
         "a pasta lorvex42 ficou com as permissoes d-w----r-T"},
        {"launcher", {learner("launcher_no_folder")}, "(a opcao 3 cria a pasta lorvex42)",
         "a pasta lorvex42 nao ficou feita na pasta atual"},
        {"launcher", {learner("launcher_fails_if_there")}, "(a opcao 3 com a pasta lorvex42 ja feita)", "ERRADO no caso"},
        // java Main, in the learner's own folder, finds its class there.
        {"evenodd", {"java", "Main"}, "(uma letra: essa leitura e as seguintes falham)", "InputMismatchException",
         java},
    };
}

// GoogleTest finds this by its name and the parameter's namespace and uses it to show a row.
// Without it the struct would be printed as raw bytes.
void PrintTo(const learner_case& c, std::ostream* os) { *os << c.program << " " << c.command.back(); }

class judged : public testing::TestWithParam<learner_case> {};

TEST_P(judged, as_the_rules_say) {
    const learner_case& c = GetParam();
    if (c.command[0].empty() || (c.command[0] == "java" && c.dir.empty()))
        GTEST_SKIP() << "no interpreter at hand for " << c.command.back();
    const run_result r = compare(c.program, c.command, {"--casos", "10", "--semente", "7"}, c.dir);
    const std::string label = c.command.back();
    EXPECT_NE(unwrapped(r.out).find(c.says), std::string::npos) << label << "\n" << r.out << r.err;
    if (*c.first == '\0') {
        EXPECT_EQ(r.status, 0) << label << "\n" << r.out;
        return;
    }
    EXPECT_EQ(r.status, 1) << label << "\n" << r.out << r.err;
    const std::string first = first_wrong(r.out);
    EXPECT_NE(first.find(c.first), std::string::npos) << label << "\n" << r.out;
    EXPECT_LT(first.find(c.first), 10u) << label << "\n" << r.out;
}

// The tests are numbered by the row's place in the list, so a row put in the middle changes the
// numbers of those after it, and with them any filter that uses a number.
INSTANTIATE_TEST_SUITE_P(learners, judged, testing::ValuesIn(learner_cases()));

// The note on Python's input() only for a program that calls it.
TEST(compara, the_note_on_pythons_input_is_only_for_a_program_that_calls_it) {
    if (!*PYTHON3) GTEST_SKIP() << "no Python at hand";
    const std::string note = "o python mostra o pedido do input()";
    EXPECT_NE(compare("evenodd", {PYTHON3, source("evenodd_right.py")}, {"--casos", "0"}).out.find(note), std::string::npos);
    EXPECT_EQ(compare("evenodd", {PYTHON3, source("evenodd_select.py")}, {"--casos", "0"}).out.find(note), std::string::npos);
}

// The first difference's place, from a learner whose every line is known.
TEST(compara, the_report_shows_the_first_difference_at_its_line_and_column) {
    const run_result r = compare("evenodd", {learner("evenodd_from_1")}, {"--casos", "0"});
    EXPECT_NE(r.out.find("ERRADO em 32 casos (1-32): a saida difere do esperado\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("a saida difere do esperado, na linha 6, coluna 35 da saida:\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    veio:\n      [Insira o 3 do valor a guardar: \\n]\n      [Insira o 4 do valor a guardar: \\n]\n"
                         "      [Vector: (posicao par, conteudo): (1, 10) (3, 30)\\n]\n"
                         "                                         ^\n"),
              std::string::npos) << r.out;
    // The wrong line is not shown a second time.
    EXPECT_EQ(r.out.find("a sua linha errada"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("byte"), std::string::npos) << r.out;
}

// Every line of a report fits an 80-column terminal, whatever the learner printed
// or started, and whatever the compiler said: the tool's own lines broken at
// blanks, the learner's cut with "…" around the place they go wrong.
TEST(compara, every_line_of_a_report_fits_80_columns) {
    const struct {
        const char* program;
        std::string command;
    } learners[] = {{"evenodd", learner("evenodd_long_line")},    {"evenodd", learner("evenodd_hostile_bytes")},
                    {"evenodd", learner("evenodd_crash")},        {"evenodd", source("broken/evenodd_broken.c")},
                    {"evenodd", learner("prints_too_much")},      {"launcher", learner("launcher_other_host")},
                    {"evenodd", learner("evenodd_takes_next_byte")}};
    for (const char* locale : {"C", "C.UTF-8"})
        for (const auto& l : learners) {
            run_options o;
            o.environment = {std::string("LC_ALL=") + locale};
            o.arguments = {"--casos", "3", "--semente", "4294967295", l.program, l.command};
            const run_result r = run("valores-compara", "", o);
            EXPECT_EQ(r.status, 1) << l.command;
            for (std::size_t at = 0; at < r.out.size();) {
                const std::size_t end = std::min(r.out.find('\n', at), r.out.size());
                const std::string line = r.out.substr(at, end - at);
                EXPECT_LE(compara::columns(line), 80u) << locale << " " << l.command << "\n" << line;
                at = end + 1;
            }
        }
    // A compiler's messages lose nothing: each source by its own name, and a line
    // still too long goes on below, even from a folder deep down.
    namespace fs = std::filesystem;
    const fs::path deep = fs::path(temporary_folder()) / std::string(60, 'p') / std::string(60, 'q');
    fs::create_directories(deep);
    fs::copy_file(source("broken/evenodd_broken.c"), deep / "evenodd_broken.c");
    run_options utf8;
    utf8.environment = {"LC_ALL=C.UTF-8"};
    utf8.arguments = {"--casos", "0", "evenodd", (deep / "evenodd_broken.c").string()};
    const run_result broken = run("valores-compara", "", utf8);
    EXPECT_NE(broken.out.find("    [evenodd_broken.c:5:5: error: expected \u2018"), std::string::npos) << broken.out;
    EXPECT_EQ(broken.out.find(std::string(60, 'p')), std::string::npos) << broken.out;
    fs::remove_all(deep.parent_path().parent_path());
    const run_result cut = compare("evenodd", {learner("evenodd_long_line")}, {"--casos", "0"});
    EXPECT_NE(cut.out.find("      [Insira o 4 do valor a guardar: 0000000000"), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("000...]\n                                      ^\n"), std::string::npos) << cut.out;
}

// A compiler's line too long for the report goes on in the brackets below, and an
// escape that falls at the cut goes there whole: "\n" cut into "\" and "n"
// would read as a backslash and a letter.
TEST(compara, a_compiler_line_that_goes_on_below_cuts_no_escape_in_two) {
    const struct {
        std::string byte, shown;
    } escapes[] = {{"\n", "\\n"}, {"\\", "\\\\"}, {"\x1b", "\\x1b"}, {"\t", "\\t"}};
    for (const auto& e : escapes)
        for (std::size_t before = 70; before < 80; ++before) {
            const std::string text = std::string(before, 'a') + e.byte + "b";
            const std::string shown = compara::shown_whole(text, "    ");
            EXPECT_NE(shown.find(e.shown), std::string::npos) << shown;
            std::string pieces;
            for (std::size_t at = 0; at < shown.size();) {
                const std::size_t end = shown.find('\n', at);
                const std::string line = shown.substr(at, end - at);
                EXPECT_LE(compara::columns(line), 80u) << line;
                pieces += line.substr(5, line.size() - 6);
                at = end + 1;
            }
            EXPECT_EQ(pieces, compara::visible(text));
        }
}

// The limit is --tempo's, of processor time: a learner that spends 0.6 s is cut
// at 0.3 s, and right at the default; one that only sleeps 0.6 s is right at 0.3 s,
// and one that sleeps for ever is ended by the wall clock's bound of 20 s. After
// three cases cut at a limit, the rest are not run.
TEST(compara_limits, a_program_is_cut_at_the_processor_time_it_is_given_and_at_its_output_limit) {
    const run_result busy = compare("evenodd", {learner("evenodd_busy")}, {"--casos", "0", "--tempo", "0.3"});
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(first_wrong(busy.out).find("caso 1 ("), std::string::npos) << busy.out;
    EXPECT_NE(busy.out.find("): gastou mais de 0.3 s de processador\n"), std::string::npos) << busy.out;
    EXPECT_EQ(compare("evenodd", {learner("evenodd_busy")}, {"--casos", "0", "--tempo", "1.5"}).status, 0);
    EXPECT_EQ(compare("evenodd", {learner("evenodd_slow")}, {"--casos", "0", "--tempo", "0.3"}).status, 0);
    const run_result asleep = compare("evenodd", {learner("evenodd_sleeps_forever")}, {"--casos", "0", "--tempo", "0.3"});
    EXPECT_EQ(asleep.status, 1);
    EXPECT_NE(asleep.out.find("ERRADO no caso 1: ficou parado mais de 20 s\n"), std::string::npos) << asleep.out;
    EXPECT_NE(first_wrong(asleep.out).find("caso 1 ("), std::string::npos) << asleep.out;

    const run_result forever = compare("stockval", {learner("stockval_forever")}, {"--casos", "0", "--tempo", "0.2"});
    EXPECT_EQ(forever.status, 1);
    EXPECT_NE(forever.out.find("gastou mais de 0.2 s de processador; o que imprimiu"), std::string::npos) << forever.out;
    EXPECT_NE(forever.out.find("[Insira a quantidade e preco para o 1 produto: ]\n"), std::string::npos)
        << forever.out;
    EXPECT_NE(forever.out.find("\nos casos 4 a 22 nao foram corridos: 3 casos ja nao terminaram no tempo dado\n"),
              std::string::npos) << forever.out;
    for (const char* name : {"prints_too_much", "prints_forever"}) {
        const run_result much = compare("evenodd", {learner(name)}, {"--casos", "0"});
        EXPECT_EQ(much.status, 1);
        EXPECT_NE(much.out.find("imprimiu demais"), std::string::npos) << much.out.substr(0, 2000);
        EXPECT_LT(much.out.size(), 20000u);
    }
}

// No load changes a verdict: right learners stay right, with little processor
// time to spare, while the test keeps their processor busy eight times over with
// loops of its own, all of them held to that one processor.
// Processes and threads at once are limited, and telling that a run waits stays
// quick enough, however many tasks it has within the limits, for a right
// program with 3000 sleeping threads to be right.
TEST(compara_limits, processes_and_threads_are_limited_and_many_threads_stay_right) {
    const struct {
        const char* attack;
        int status;
    } runs[] = {{"processos:300", 1}, {"threads:5000", 1}, {"threads:3000", 0}};
    for (const auto& r : runs) {
        run_options o;
        o.arguments = {"--casos", "0", "--sem-isolamento", "evenodd", learner("evenodd_attacks")};
        o.environment = {"LC_ALL=C", std::string("VALORES_TESTE_ATAQUE=") + r.attack};
        const run_result got = run("valores-compara", "", o);
        EXPECT_EQ(got.status, r.status) << r.attack << "\n" << got.out;
        if (r.status) {
            EXPECT_NE(got.out.find("  criou processos demais: mais de 256 processos ou 4096 threads"), std::string::npos)
                << r.attack << "\n" << got.out;
        }
    }
}

TEST(compara_limits, a_right_learner_stays_right_while_its_processor_is_busy) {
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    CPU_SET(static_cast<std::size_t>(sched_getcpu()), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::vector<pid_t> loops;
    for (int k = 0; k < 8; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Each in a session of its own, as the learner is: where the scheduler
            // shares the processors out by session, each loop takes a share.
            setsid();
            volatile unsigned long spin = 0;
            for (;;) spin = spin + 1;
        }
        loops.push_back(pid);
    }
    std::vector<std::vector<std::string>> learners = {{learner("evenodd_right_no_flush")}};
    if (*PYTHON3) learners.push_back({PYTHON3, source("evenodd_right.py")});
    for (const auto& command : learners) {
        const run_result r = compare("evenodd", command, {"--casos", "10", "--semente", "7", "--tempo", "0.25"});
        EXPECT_EQ(r.status, 0) << command.back() << "\n" << r.out;
    }
    for (const pid_t pid : loops) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    sched_setaffinity(0, sizeof all, &all);
}

// Where the character set is UTF-8, the tool's own words have their accents.
TEST(compara, the_report_is_in_portuguese_with_accents_where_the_terminal_takes_them) {
    const run_result plain = compare("evenodd", {learner("evenodd_from_1")}, {"--casos", "0", "--semente", "1"});
    setenv("LC_ALL", "C.UTF-8", 1);
    run_options o;
    o.arguments = {"--casos", "0", "--semente", "1", "evenodd", learner("evenodd_from_1")};
    const run_result accented = run("valores-compara", "", o);
    EXPECT_NE(accented.out.find("ERRADO em 32 casos (1\u201332): a sa\u00edda difere do esperado\n"), std::string::npos)
        << accented.out;
    EXPECT_EQ(compara::plain(accented.out), plain.out);
}

TEST(compara, options_are_read_as_the_usual_tools_read_them) {
    const run_result v = compare("-v", {});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("valores-compara (valores) ", 0), 0u) << v.out;
    const run_result h = compare("-h", {});
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out.rfind("Uso: valores-compara", 0), 0u) << h.out;
    const run_result joined = compare("evenodd", {copied("evenodd")}, {"--casos=3", "--semente=1", "--"});
    EXPECT_EQ(joined.status, 0) << joined.err;
    EXPECT_NE(joined.out.find(": 35 casos, 3 deles ao acaso (--semente 1)\n"), std::string::npos) << joined.out;
}

// A learner in its own folder names its program as the manual shows: the file
// there by its bare name, a tool by its name on PATH. A file that is not there is
// the caller's mistake, not a verdict.
TEST(compara, a_learner_names_its_program_by_its_bare_name_in_its_own_folder) {
    namespace fs = std::filesystem;
    const fs::path dir = temporary_folder();
    fs::copy_file(source("evenodd_right_no_flush.c"), dir / "meu_evenodd.c");
    fs::copy_file(source("evenodd_variant.h"), dir / "evenodd_variant.h");
    fs::copy_file(source("evenodd_right_cin.cpp"), dir / "meu.cpp");
    fs::copy_file(source("evenodd_right.py"), dir / "meu.py");
    fs::copy_file(source("java/Main.java"), dir / "Main.java");
    fs::copy_file(learner("evenodd_right_no_flush"), dir / "a.out");
    const bool python = *PYTHON3 != '\0', java = *JAVA_LEARNERS != '\0';
    const struct {
        std::vector<std::string> command;
        bool at_hand;
        int status;
        std::string says;  // in the report, or for status 2 the whole of standard error
    } cases[] = {
        {{"meu_evenodd.c"}, true, 0, "casos certos"},
        {{"meu.cpp"}, true, 0, "casos certos"},
        {{"a.out"}, true, 0, "casos certos"},
        {{"meu.py"}, python, 0, "casos certos"},
        {{"python3", "meu.py"}, python, 0, "casos certos"},
        {{"Main.java"}, java, 1, "InputMismatchException"},
        {{"nao_ha.c"}, true, 2, "valores-compara: nao ha nenhum ficheiro nao_ha.c nesta pasta\n"},
        {{"python3", "nao_ha.py"}, python, 2, "valores-compara: nao ha nenhum ficheiro nao_ha.py nesta pasta\n"},
        {{"nao_ha"}, true, 2, "valores-compara: nao ha nenhum ficheiro nao_ha nesta pasta, nem no PATH\n"},
        {{"./nao_ha"}, true, 2, "valores-compara: nao ha nenhum ficheiro ./nao_ha\n"},
    };
    for (const auto& c : cases) {
        if (!c.at_hand) continue;
        const run_result r = compare("evenodd", c.command, {"--casos", "3", "--semente", "7"}, dir.string());
        EXPECT_EQ(r.status, c.status) << c.command.back() << "\n" << r.out << r.err;
        if (c.status == 2) {
            EXPECT_EQ(r.err, c.says);
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << c.command.back() << "\n" << r.out;
            EXPECT_EQ(r.out.find("nao compila"), std::string::npos) << r.out;
        }
    }
    fs::remove_all(dir);
}

// Every byte that a learner controls reaches the reader made visible: its output,
// its standard error, the name of a program it starts, its folder's name in a
// class and its compiler's messages. No ESC, BEL, 0xFF or line end of its own is
// left as it is, valid UTF-8 stays text, and every format reads back as its kind.
bool has_raw_bytes(const std::string& text) { return text.find_first_of("\x1b\x07\xff") != std::string::npos; }

// 0 when Python's own reader of `format` takes the file `path` whole, as UTF-8.
int python_reads(const std::string& format, const std::string& path) {
    const std::string script =
        "import csv, io, json, sys, xml.etree.ElementTree as et\n"
        "kind, text = sys.argv[1], open(sys.argv[2], encoding='utf-8', newline='').read()\n"
        "if kind == 'json': json.loads(text)\n"
        "elif kind == 'junit': et.fromstring(text.encode())\n"
        "elif kind == 'csv': assert all(len(r) == 6 for r in csv.reader(io.StringIO(text)))\n";
    const std::string script_path = path + ".read_back.py";
    std::FILE* f = std::fopen(script_path.c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    return std::system((std::string(PYTHON3) + " " + script_path + " " + format + " " + path).c_str());
}

TEST(compara, a_learners_bytes_reach_the_reader_made_visible) {
    namespace fs = std::filesystem;
    const std::string hostile = "\\x1b]0;TITULO\\x07\\x1b[2J\\xff\\n";
    for (const char* locale : {"C", "C.UTF-8"}) {
        run_options o;
        o.environment = {std::string("LC_ALL=") + locale};
        o.arguments = {"--casos", "0", "evenodd", learner("evenodd_hostile_bytes")};
        const run_result bytes = run("valores-compara", "", o);
        EXPECT_EQ(bytes.status, 1) << bytes.out;
        EXPECT_FALSE(has_raw_bytes(bytes.out)) << locale;
        EXPECT_NE(bytes.out.find("[erro " + hostile + "]"), std::string::npos) << bytes.out;
        o.arguments.back() = learner("evenodd_hostile_child");
        const run_result child = run("valores-compara", "", o);
        EXPECT_EQ(child.status, 1) << child.out;
        EXPECT_FALSE(has_raw_bytes(child.out)) << locale;
        EXPECT_NE(child.out.find("iniciou outro programa: " + hostile + " 0.3\n"), std::string::npos) << child.out;
    }
    // The compiler's quotes, in a UTF-8 locale, as the compiler wrote them.
    run_options utf8;
    utf8.environment = {"LC_ALL=C.UTF-8"};
    utf8.arguments = {"--casos", "0", "evenodd", source("broken/evenodd_broken.c")};
    const run_result broken = run("valores-compara", "", utf8);
    EXPECT_NE(broken.out.find("\u2018"), std::string::npos) << broken.out;
    EXPECT_EQ(broken.out.find("\\xe2"), std::string::npos) << broken.out;

    // A class whose one learner's folder is named with those bytes, in every format.
    const fs::path dir = temporary_folder();
    const fs::path learner_folder = dir / "turma" / "al\x1b[2J\x07\xff\nuno";
    fs::create_directories(learner_folder);
    fs::copy_file(learner("evenodd_hostile_bytes"), learner_folder / "evenodd");
    for (const char* format : {"texto", "csv", "json", "junit"}) {
        const run_result r = compare("evenodd", {}, {"--casos", "0", "--formato", format, "--turma", (dir / "turma").string()});
        EXPECT_EQ(r.status, 1) << format << "\n" << r.out << r.err;
        EXPECT_FALSE(has_raw_bytes(r.out)) << format << "\n" << r.out;
        // JSON escapes the backslashes of the visible name once more.
        const bool json = std::string(format) == "json";
        EXPECT_NE(r.out.find(json ? "al\\\\x1b[2J\\\\x07\\\\xff\\\\nuno" : "al\\x1b[2J\\x07\\xff\\nuno"),
                  std::string::npos) << format << "\n" << r.out;
        if (std::string(format) == "texto") {
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
        } else if (*PYTHON3) {
            const std::string path = (dir / (std::string("resultado.") + format)).string();
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(r.out.data(), 1, r.out.size(), f);
            std::fclose(f);
            EXPECT_EQ(python_reads(format, path), 0) << format << "\n" << r.out;
            for (const char* one : {"csv", "json", "junit"}) {
                if (std::string(one) != format) continue;
                const run_result single = compare("evenodd", {learner("evenodd_hostile_bytes")}, {"--casos", "0", "--formato", one});
                f = std::fopen(path.c_str(), "wb");
                std::fwrite(single.out.data(), 1, single.out.size(), f);
                std::fclose(f);
                EXPECT_EQ(python_reads(one, path), 0) << one << "\n" << single.out;
            }
        }
    }
    fs::remove_all(dir);
}

// What a shell command prints, its last line end dropped.
std::string output_of(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char bytes[4096];
        for (std::size_t got; (got = std::fread(bytes, 1, sizeof bytes, p)) > 0;) out.append(bytes, got);
        pclose(p);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Each engine's file, read back as the engine reads it: the classroom's result
// added up as GitHub Classroom's reporter adds it, Gradescope's results.json and
// the JUnit file as their published formats are read. A right learner has the
// whole mark, however unevenly the cases share it (7 over 32 cases); a wrong one its right cases';
// one that does not compile none, and an error for the classroom; so too one
// that cannot be judged at all.
TEST(compara_engines, each_engine_reads_the_marks_and_the_first_differences) {
    if (!*NODE_JS || !*PYTHON3) GTEST_SKIP() << "without node or python3";
    const std::string engines = ENGINES_DIR;
    const struct {
        std::string command, points;
        int status;
        std::string classroom, gradescope, junit;  // total/max status; score/max failed; failures shown
    } cases[] = {
        {copied("evenodd"), "7", 0, "7/7 pass", "7/7 0", "0 0"},
        {learner("evenodd_takes_next_byte"), "32", 1, "28/32 fail", "28/32 4", "4 4"},
        {source("broken/evenodd_broken.c"), "10", 1, "0/10 fail", "0/10 1", "1 0"},
        // No file to judge: an error for the engines that show one, and no JUnit.
        {"/nao/existe/meu.c", "10", 2, "0/10 fail", "0/0 0", ""},
    };
    for (const auto& c : cases) {
        const std::string dir = temporary_folder();
        const run_result r = compare("evenodd", {c.command},
                                     {"--casos", "0", "--pontos", c.points, "--resultado", "classroom:" + dir + "/c",
                                      "--resultado", "gradescope:" + dir + "/g.json", "--resultado", "junit:" + dir + "/j.xml",
                                      "--resultado", "markdown:" + dir + "/m.md"});
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out << r.err;
        EXPECT_EQ(output_of("EVENODD_RESULTS=\"$(cat " + dir + "/c)\" " + NODE_JS + " " + engines +
                            "/classroom_reporter.js evenodd"),
                  c.classroom) << c.command;
        EXPECT_EQ(output_of(std::string(PYTHON3) + " " + engines + "/gradescope_reads.py " + dir + "/g.json"), c.gradescope)
            << c.command;
        EXPECT_EQ(output_of(std::string(PYTHON3) + " " + engines + "/junit_failures.py " + dir + "/j.xml"), c.junit)
            << c.command;
        // The summary's table: a row a case, with its mark.
        if (c.status == 0) {
            EXPECT_EQ(output_of("grep -c '^| caso [0-9]* .* | certo | [0-9.]* de [0-9.]* |$' " + dir + "/m.md"), "32");
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(compara, a_command_that_cannot_start_or_wrong_arguments_give_status_2) {
    const run_result missing = compare("evenodd", {"/nao/existe/evenodd"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "valores-compara: nao ha nenhum ficheiro /nao/existe/evenodd\n");
    EXPECT_EQ(missing.out, "");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"evenod", "x"}, {"evenodd"}, {"--casos", "muitos", "evenodd", "x"}, {"--depressa"},
          {"--tempo", "0", "evenodd", "x"}, {"--tempo=-1", "evenodd", "x"}, {"--tempo", "nan", "evenodd", "x"},
          {"--turma", "x", "--pontos", "3", "evenodd"}, {"--turma", "x", "--formato", "classroom", "evenodd"}}) {
        run_options o;
        o.arguments = arguments;
        const run_result r = run("valores-compara", "", o);
        EXPECT_EQ(r.status, 2) << arguments[0];
        EXPECT_EQ(r.err.rfind("valores-compara: ", 0), 0u) << r.err;
    }
}

// Each option's value within what it takes: a limit of 0, a unit after a
// number, a sign or a value past its range is the caller's mistake.
TEST(compara, an_option_given_a_value_it_does_not_take_is_status_2) {
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{"--tempo", "2s"}, {"--tempo", "3601"}, {"--memoria", "0"}, {"--memoria", "-5"},
          {"--saida", "0"}, {"--saida", "1k"}, {"--casos", "100001"}, {"-j", "0"}, {"--formato", "xml"},
          {"--casos"}, {"--de-uma-vez=sim"}, {"--pontos", "0"}, {"--pontos", "-1"}, {"--resultado", "xml:f"},
          {"--resultado", "junit:"}, {"--resultado", "junit"}}) {
        run_options o;
        o.arguments = given;
        o.arguments.insert(o.arguments.end(), {"evenodd", program("evenodd")});
        const run_result r = run("valores-compara", "", o);
        EXPECT_EQ(r.status, 2) << given[0] << " " << given.back() << "\n" << r.out;
        EXPECT_NE(r.err.find(given[0].substr(0, given[0].find('='))), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// A learner's bytes in a cell of the summary's table are text: no bar ends the
// cell, no tag or link is made, no line end breaks the row.
TEST(compara_matchers, a_markdown_cell_holds_no_markup) {
    compara::options o;
    o.program = "evenodd";
    compara::learner_result r;
    r.total = 1;
    r.verdict = "errado";
    r.cases.push_back({"um", "1\n", false, "iniciou outro programa: a|b <img src=x> [l](u) *x*\n\x1b", {}, {}});
    const std::string table = compara::as_markdown(o, r);
    EXPECT_NE(table.find("| caso 1 \\(um\\) | errado: iniciou outro programa\\: a\\|b \\<img src\\=x\\> "
                         "\\[l\\]\\(u\\) \\*x\\* \\x1b | 0 de 1 |\n"),
              std::string::npos)
        << table;
}

// Case numbers as the report lists them: three or more in a row as a range.
TEST(compara_matchers, case_numbers_are_a_range_only_from_three_in_a_row) {
    const struct {
        std::vector<std::size_t> numbers;
        const char* text;
    } cases[] = {
        {{3}, "3"}, {{3, 4}, "3, 4"}, {{3, 4, 5}, "3–5"}, {{1, 3, 4, 5, 9, 10}, "1, 3–5, 9, 10"}, {{2, 4, 6}, "2, 4, 6"},
    };
    for (const auto& c : cases) EXPECT_EQ(compara::case_numbers(c.numbers), c.text);
}

// One run, through the runner itself: a pipe with nothing to give is closed at
// once, and a line taken by a reader that then ends has been taken.
TEST(compara_run, an_empty_input_on_a_pipe_is_its_end_at_once) {
    compara::setup s;
    s.command = {"cat"};
    s.terminal = false;
    s.input = "";
    const compara::outcome o = compara::run(s);
    EXPECT_EQ(o.end, compara::ending::exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
}

TEST(compara_run, a_line_read_by_a_process_that_then_ends_is_taken) {
    compara::setup s;
    s.command = {"sh", "-c", "for n in 1 2 3; do printf 'p%s: ' $n; head -n 1 > /dev/null; done; printf fim"};
    s.input = "1\n2\n3\n";
    const compara::outcome o = compara::run(s);
    EXPECT_EQ(o.end, compara::ending::exited);
    EXPECT_EQ(o.out, "p1: p2: p3: fim");
    EXPECT_EQ(o.waits, (std::vector<std::size_t>{4, 8, 12}));
}

// The launcher's cases: those that open a site are exactly those marked so,
// which --sem-sites leaves out; and the site is opened once, at the host shown,
// with or without a port or a path.
TEST(compara_cases, a_launcher_case_opens_a_site_exactly_when_it_is_marked_so) {
    std::vector<compara::test_case> cases = compara::fixed_cases("launcher");
    for (auto& c : compara::random_cases("launcher", 40, 5)) cases.push_back(c);
    for (const compara::test_case& c : cases) {
        compara::setup s;
        s.command = {program("launcher")};
        s.input = c.input;
        s.folder_there = c.folder_there;
        const compara::outcome o = compara::run(s);
        EXPECT_EQ(c.site, !o.opened.empty()) << c.name << "\n" << c.input;
    }
}

TEST(compara_matchers, the_browser_is_opened_once_at_the_host_the_launcher_shows) {
    const compara::test_case* to_site = nullptr;
    const std::vector<compara::test_case> cases = compara::fixed_cases("launcher");
    for (const compara::test_case& c : cases)
        if (c.site && !to_site) to_site = &c;
    ASSERT_NE(to_site, nullptr);
    compara::setup s;
    s.command = {program("launcher")};
    s.input = to_site->input;
    const compara::outcome ref = compara::run(s);
    ASSERT_EQ(ref.opened.size(), 1u);
    // The reference's call, "opener https://host", with the host made otherwise.
    const std::string call = ref.opened[0];
    const std::size_t host = call.find("://") + 3;
    const auto with_host_as = [&](const std::string& tail) { return call + tail; };
    const struct {
        std::vector<std::string> opened;
        bool right;
        const char* says;
    } learners[] = {
        {{call}, true, ""},
        {{with_host_as(":443")}, true, ""},
        {{with_host_as(":443/pagina?x=1")}, true, ""},
        {{with_host_as("/")}, true, ""},
        {{call, call}, false, "o programa abriu o navegador 2 vezes, e nao uma"},
        {{call.substr(0, host) + "outro.example.org"}, false, "o programa abriu outro endereco"},
        {{}, false, "o programa nao abriu o navegador"},
    };
    for (const auto& l : learners) {
        compara::outcome got = ref;
        got.opened = l.opened;
        const compara::verdict v = compara::judge("launcher", *to_site, {ref, {}}, got);
        EXPECT_EQ(v.right, l.right) << (l.opened.empty() ? "" : l.opened.back()) << ": " << v.why;
        EXPECT_NE(compara::plain(v.why).find(l.says), std::string::npos) << v.why;
    }
}

// At a console, the learner's waits are judged against the reference's; a
// reference's console run that showed no read has none to judge them by.
TEST(compara_matchers, waits_at_a_console_are_judged_only_against_a_reference_that_read) {
    const compara::test_case c("caso", "1\n");
    const std::string first = "\nInsira o 1 do valor a guardar: ";
    compara::outcome ref;
    ref.end = compara::ending::exited;
    ref.out = first + "\nInsira o 2 do valor a guardar: ";
    ref.on_console = true;
    ref.lines = 1;
    compara::outcome learner = ref;
    learner.waits = {first.size(), ref.out.size()};
    learner.screens = {first, first + "1\n\nInsira o 2 do valor a guardar: "};
    const struct {
        std::vector<std::size_t> waits;
        std::vector<std::string> screens;
        bool right;
    } references[] = {
        {learner.waits, learner.screens, true},
        {learner.waits, {"\n", learner.screens[1]}, false},
        {{}, {}, true},
    };
    for (const auto& r : references) {
        ref.waits = r.waits;
        ref.screens = r.screens;
        const compara::verdict v = compara::judge("evenodd", c, {ref, {}}, learner);
        EXPECT_EQ(v.right, r.right) << r.waits.size() << " reads: " << v.why;
    }
}

// A name with a quote and a backslash, as each format writes it: JSON escapes
// both, CSV doubles the quote.
TEST(compara_matchers, a_quote_and_a_backslash_are_written_as_each_format_says) {
    compara::row r;
    r.name = "a\"b\\c";
    r.verdict = "certo";
    EXPECT_NE(compara::as_json({r}).find(R"("a\"b\\c")"), std::string::npos) << compara::as_json({r});
    EXPECT_NE(compara::as_csv({r}).find(R"("a""b\c")"), std::string::npos) << compara::as_csv({r});
}

}  // namespace
