// Judges a learner's run of one case against the reference's run of the same
// case. What the programs' rules fix must be byte for byte the reference's; what
// they leave free is allowed in every form they allow, and in no other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <vector>

#include "cases.hpp"
#include "run.hpp"

namespace compara {

struct verdict {
    // How the report shows it: the two texts from their first difference, the
    // text up to where the program waited, what the console showed when it
    // waited (`screen`), or the reason alone.
    enum class view { texts, wait, screen, alone };
    bool right = true;
    std::size_t at = 0;   // where the learner's output first goes wrong
    std::string why;      // a short Portuguese line
    std::string allowed;  // for a free part: what would have been accepted
    view shown = view::texts;
    std::string screen;
};

// What the reference gave for one case: its run, and its output for each of the
// case's alternatives.
struct expected {
    const outcome& run;
    std::vector<std::string> alternatives;
};

// `shell`: the learner is a shell script, whose commands are its language, so the
// rule that a program starts no other is not applied to it.
verdict judge(std::string_view program, const test_case& c, const expected& reference, const outcome& learner,
              bool shell = false);

// The reference output, or the alternative, that the learner's output follows the
// longest, and how far: the one to show beside it. `free_first`: of two that
// follow it as far, the alternative, whose free values show as free.
std::string_view closest(const expected& reference, std::string_view learner, std::size_t& agree,
                         bool free_first = false);

// How a free value that the learner did not print as an int shows.
constexpr std::string_view free_int = "<um int>";

// An alternative's output as the learner's would be, each free value taken from
// where the learner printed it, <um int> once the two part.
std::string filled(std::string_view pattern, std::string_view learner);

// In plain words, the kind of a difference that learners meet most, at byte `at`
// of both texts; empty for any other.
std::string in_words(std::string_view expected, std::string_view got, std::size_t at);

// How a signal that ended a program is said: its name and, in Portuguese, what it means.
std::string signal_name(int signal);

// The free parts' matchers, each from its program's rules, on the learner's
// output alone: `reference` is the reference's output for the same input.
verdict launcher_output(std::string_view reference, std::string_view learner);
// `free`: a read failed, so the tally and the number shown are free too.
verdict repeats_output(std::string_view input, std::string_view learner, bool free = false);

}  // namespace compara
