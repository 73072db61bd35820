// Building a learner's source: each compiler runs as a learner's program does, in
// a folder of its own and within limits, and its messages are kept.
#include "source.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "run.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

std::string extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == path.npos || path.find('/', dot) != path.npos ? "" : path.substr(dot);
}

std::string first_lines(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int k = 0; k < lines && end != text.npos; ++k) end = text.find('\n', end == 0 ? 0 : end + 1);
    return end == text.npos ? text : text.substr(0, end + 1);
}

std::string tool(const char* variable, const char* otherwise) {
    const char* set = std::getenv(variable);
    return set && *set ? set : otherwise;
}

}  // namespace

bool is_source(const std::string& path) {
    const std::string e = extension(path);
    return e == ".c" || e == ".cpp" || e == ".cc" || e == ".cxx" || e == ".py" || e == ".java";
}

build::build(const std::string& source) {
    const std::string e = extension(source);
    if (e == ".py") {
        command_ = {"python3", source};
        return;
    }
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "valores-compara-fonte-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) {
        failure_ = "não foi possível fazer a pasta onde compilar: " + std::string(std::strerror(errno)) + "\n";
        return;
    }
    folder_ = pattern;
    setup compile;
    compile.terminal = false;
    compile.limit.time = std::chrono::seconds(60);
    compile.limit.memory = std::size_t{2048} << 20;
    compile.limit.file = std::size_t{256} << 20;
    const std::string program = folder_ + "/programa";
    if (e == ".c") {
        compile.command = {tool("CC", "cc"), "-std=c17", "-O2", "-o", program, source, "-lm"};
        command_ = {program};
    } else if (e == ".java") {
        compile.command = {"javac", "-d", folder_, source};
        const std::string name = fs::path(source).stem().string();
        command_ = {"java", "-cp", folder_, name};
    } else {
        compile.command = {tool("CXX", "c++"), "-std=c++20", "-O2", "-o", program, source};
        command_ = {program};
    }
    const outcome made = run(compile);
    if (!made.started) {
        failure_ = compile.command[0] + ": " + std::strerror(made.start_error) + "\n";
    } else if (made.status != 0) {
        failure_ = first_lines(made.err + made.out, 20);
        if (failure_.empty()) failure_ = compile.command[0] + " terminou com o estado " + std::to_string(made.status) + "\n";
    }
}

build::~build() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

}  // namespace compara
