// Judges a learner's run of one case against the reference's run of the same
// case. What the programs' rules fix must be byte for byte the reference's; what
// they leave free is allowed in every form they allow, and in no other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "run.hpp"

namespace compara {

struct verdict {
    bool right = true;
    std::size_t at = 0;   // where the learner's output first goes wrong
    std::string why;      // a short Portuguese line
    std::string allowed;  // for a free part: what would have been accepted
};

verdict judge(std::string_view program, std::string_view input, const outcome& reference, const outcome& learner);

// The free parts' matchers, each from its program's rules, on the learner's
// output alone: `reference` is the reference's output for the same input.
verdict launcher_output(std::string_view reference, std::string_view learner);
verdict repeats_output(std::string_view input, std::string_view learner);

}  // namespace compara
