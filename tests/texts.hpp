// Texts that the tests build their expected output from.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The parts one after another, appended: a chain of + on temporaries makes some
// compilers warn falsely of overlapping copies.
inline std::string concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

// The numbered prompts from..to, as the programs print them before each read.
inline std::string prompts(int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k) text += concat({"\nInsira o ", std::to_string(k), " do valor a guardar: "});
    return text;
}
