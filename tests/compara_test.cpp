// valores-compara: the matchers of the free parts, each against its rules, and
// the tool end to end, on the reference programs and on learners' programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "judge.hpp"
#include "run.hpp"
#include "texts.hpp"

namespace {

const std::string ten = prompts(1, 10);
const std::string option = "\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta lorvex42"
                           "\nEscolha a opcao: ";
const std::string refused = "\nErro! Escolha opcao 1, 2 ou 3";
const std::string folder = "\nO programa acria uma pasta com o nome lorvex42";
const std::string site = "\nO programa abre 1 seguidas o site ";

// The launcher's option may be asked by any text, or none, before or after the ten
// values; the sites may be any host name without a scheme. Nothing else is free.
TEST(compara_matchers, launcher_allows_the_option_anywhere_around_the_values_and_any_host) {
    const std::string to_folder = ten + option + refused + ten + option + folder;
    const std::string to_site = ten + option + site + "www.duckduckgo.com";
    const struct {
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
        {to_site, ten + site + "example.org\n", false},
        {to_site, ten + "\nO programa abre 2 seguidas o site example.org", false},
        {to_site, ten + folder, false},                                               // the other action
    };
    for (const auto& c : cases)
        EXPECT_EQ(compara::launcher_output(c.reference, c.learner).right, c.right) << c.learner;
}

// Repeats: any of the three tallies, any number entered twice or more, and any
// number when none was.
TEST(compara_matchers, repeats_allows_each_tally_and_each_repeated_number) {
    const auto message = [](const std::string& count, const std::string& shown) {
        return concat({ten, "\nExistem ", count, " numeros repetidos. Os numeros sao:\n ", shown});
    };
    const std::string twice = "1 1 2 2 2 3 4 5 6 7\n";  // 2 numbers, 5 entries, 3 after the first
    const std::string none = "1 2 3 4 5 6 7 8 9 10\n";
    const struct {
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

run_result compare(const std::string& name, const std::vector<std::string>& command,
                   const std::vector<std::string>& options = {"--casos", "10", "--semente", "7"}) {
    run_options o;
    o.arguments = options;
    o.arguments.push_back(name);
    o.arguments.insert(o.arguments.end(), command.begin(), command.end());
    return run("valores-compara", "", o);
}

std::string learner(const char* name) { return std::string(LEARNERS_DIR) + "/" + name; }

TEST(compara, each_reference_program_is_right_against_itself) {
    for (const char* name : {"evenodd", "overten", "stockval", "launcher", "repeats"}) {
        const run_result r = compare(name, {program(name)});
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out;
        EXPECT_NE(r.out.find("casos certos"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("ERRADO"), std::string::npos) << r.out;
    }
}

// Each learner's program, right in the free ways, or wrong in a way learners are:
// the wrong ones fail first at the case that shows their fault, by its name.
TEST(compara, learners_programs_are_judged_at_the_case_that_shows_their_fault) {
    const struct {
        const char* program;
        const char* learner;
        const char* first_wrong;  // empty: all right
    } cases[] = {
        {"launcher", "launcher_asked_first", ""},
        {"repeats", "repeats_each_entry", ""},
        {"evenodd", "evenodd_from_1", "caso 1 (10, 20, 30 e 40)"},
        {"evenodd", "evenodd_line_end", "caso 1 (10, 20, 30 e 40)"},
        {"overten", "overten_at_least", "caso 1 (10 nao e mostrado, 11 e)"},
        {"overten", "overten_twice", "caso 1 (10 nao e mostrado, 11 e)"},
        {"stockval", "stockval_double", "(o preco 1000000.3, arredondado a float"},
        {"stockval", "stockval_summed", "caso 1 (quantidades 1, 2 e 3"},
        {"launcher", "launcher_refused_ends", "(as opcoes 0, 4 e -1 sao recusadas, depois 2)"},
    };
    for (const auto& c : cases) {
        const run_result r = compare(c.program, {learner(c.learner)});
        const std::string first = "\nPrimeiro caso errado, o ";
        if (*c.first_wrong == '\0') {
            EXPECT_EQ(r.status, 0) << c.learner << "\n" << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.learner;
        const std::size_t at = r.out.find(first);
        ASSERT_NE(at, std::string::npos) << c.learner << "\n" << r.out;
        EXPECT_NE(r.out.substr(at + first.size()).find(c.first_wrong), std::string::npos) << c.learner << "\n" << r.out;
        EXPECT_LT(r.out.substr(at + first.size()).find(c.first_wrong), 30u) << c.learner << "\n" << r.out;
        EXPECT_NE(r.out.find("primeira diferenca: byte "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" casos certos\n"), std::string::npos) << r.out;
    }
}

TEST(compara, a_program_that_never_ends_or_prints_too_much_is_cut_at_its_limit) {
    const run_result forever = compare("stockval", {learner("stockval_forever")}, {"--casos", "0", "--tempo", "1"});
    EXPECT_EQ(forever.status, 1);
    EXPECT_NE(forever.out.find("nao terminou no tempo dado"), std::string::npos) << forever.out;
    // What it printed by then, the prompt it stopped at.
    EXPECT_NE(forever.out.find("[Insira a quantidade e preco para o 1 produto: ]\n"), std::string::npos) << forever.out;

    const run_result much = compare("evenodd", {learner("prints_too_much")}, {"--casos", "0"});
    EXPECT_EQ(much.status, 1);
    EXPECT_NE(much.out.find("imprimiu demais"), std::string::npos) << much.out.substr(0, 2000);
}

TEST(compara, a_command_that_cannot_start_or_wrong_arguments_give_status_2) {
    const run_result missing = compare("evenodd", {"/nao/existe/evenodd"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "valores-compara: nao foi possivel iniciar /nao/existe/evenodd: No such file or directory\n");
    EXPECT_EQ(missing.out, "");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"evenod", "x"}, {"evenodd"}, {"--casos", "muitos", "evenodd", "x"}, {"--depressa"}}) {
        run_options o;
        o.arguments = arguments;
        const run_result r = run("valores-compara", "", o);
        EXPECT_EQ(r.status, 2) << arguments[0];
        EXPECT_EQ(r.err.rfind("valores-compara: ", 0), 0u) << r.err;
    }
}

}  // namespace
