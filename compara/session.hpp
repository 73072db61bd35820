// One learner judged on every case: the reference and the learner run case by
// case, each fault kind said once with its cases, the first wrong case in full.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "jail.hpp"
#include "options.hpp"

namespace compara {

struct case_result {
    std::string name, input;
    bool right = true;
    std::string why;
    std::string detail;  // for a wrong one, as the report shows it: input, why, the texts
    std::chrono::milliseconds time{0};  // the learner's run, on the wall clock
};

struct learner_result {
    std::size_t right = 0, total = 0;
    // certo, errado, or what stopped it: não compila, não terminou, memória...
    std::string verdict = "certo";
    std::string first_wrong;  // "caso 3 (nome): porque", or the reason it stopped
    std::vector<case_result> cases;
    std::string report;  // the text report
    bool jailed = false;
    int stopped_by = 0;  // a signal asked this tool to stop
    std::string error;   // the tool's own failure, for status 2
};

// `reference`: the folder of the reference programs. `jail`: the jail the learner
// runs in, if one. `build_failure`: the compiler's words when the learner's
// source did not compile.
learner_result judge_learner(const options& o, const std::string& reference, const jail_use& jail,
                             const std::vector<std::string>& command, const std::string& build_failure);

}  // namespace compara
