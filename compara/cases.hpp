// The cases: inputs whose whole answer the programs' rules decide. The fixed ones
// come from the edge cases that each program's rules name; the others are drawn
// at random, from a seed that the report prints, so that a run can be repeated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace compara {

struct test_case {
    std::string name;
    std::string input;
    bool folder_there = false;  // launcher: lorvex42 is there already
};

// The five programs' names; empty when `program` is none of them.
bool known_program(std::string_view program);

std::vector<test_case> fixed_cases(std::string_view program);
std::vector<test_case> random_cases(std::string_view program, int count, std::uint64_t seed);

}  // namespace compara
