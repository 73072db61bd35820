// A learner's source file made into a command: C and C++ compiled, Python and
// Java run by their own tools. The build owns the folder it compiles into and
// removes it when it goes.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "jail.hpp"

namespace compara {

// The processor time a compile may take.
constexpr std::chrono::seconds compile_time{30};

// True when `path` names a source file of a kind this tool builds.
bool is_source(const std::string& path);

class build {
public:
    // Builds `source`, whose path is absolute, in `jail` where there is one: it
    // sees the source's folder and writes only its own. The compilers are found
    // on PATH, and CC and CXX are taken as the C and C++ compilers' names.
    build(const std::string& source, const jail_use& jail);
    ~build();
    build(const build&) = delete;
    build& operator=(const build&) = delete;

    // What runs the built program: its own file, java with its class folder, or
    // the interpreter with the script.
    const std::vector<std::string>& command() const { return command_; }
    // Empty when it was built; else why not: the compiler's first 20 lines.
    const std::string& failure() const { return failure_; }

private:
    std::string folder_;
    std::vector<std::string> command_;
    std::string failure_;
};

}  // namespace compara
