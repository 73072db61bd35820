// A whole class judged at once: each entry of a folder is one learner, judged by
// a process of this tool of its own, several at a time, on the same cases.
#pragma once

#include <string>
#include <vector>

#include "options.hpp"
#include "results.hpp"

namespace compara {

// The rows in name order, or the JUnit suites when the format asks for them.
// `self`: this tool's own file. Returns the status to end with; a stop signal
// ends the learners' processes first and gives 128 and its number.
int judge_class(const options& o, const std::string& self, std::string& out, std::string& error);

}  // namespace compara
