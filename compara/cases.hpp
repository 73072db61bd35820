// The cases: inputs whose answer the programs' rules decide. The fixed ones show
// each rule of the reading and of each program, one case a rule, named by what it
// shows; the others are drawn at random from the same families, from a seed that
// the report prints, so that a run can be repeated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace compara {

// In an alternative's input, the value of a read that the rules leave free: in
// the reference's output for it, this number stands for any integer.
constexpr std::string_view any_value = "1111111111";

struct test_case {
    test_case(std::string n, std::string in, bool there = false, std::vector<std::string> others = {})
        : name(std::move(n)), input(std::move(in)), folder_there(there), alternatives(std::move(others)) {}
    std::string name;
    std::string input;
    bool folder_there = false;  // launcher: lorvex42 is there already
    bool site = false;          // launcher: the option it takes opens a site
    // Where a read fails, what it leaves in its target is free: each alternative
    // is the input with one choice of the free values put in their place, and the
    // reference's output for it is right too.
    std::vector<std::string> alternatives;
};

// The reference programs, by name.
constexpr std::string_view program_names[] = {"evenodd", "overten", "stockval", "launcher", "repeats"};

bool known_program(std::string_view program);

std::vector<test_case> fixed_cases(std::string_view program);
std::vector<test_case> random_cases(std::string_view program, int count, std::uint64_t seed);

}  // namespace compara
