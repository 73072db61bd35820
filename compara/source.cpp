// Building a learner's source: each compiler runs as a learner's program does, in
// a folder of its own and within limits, and its messages are kept.
#include "source.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "paths.hpp"
#include "run.hpp"
#include "system.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// The constructor chooses by the source's extension: a .py file is only paired with an
// interpreter, and the others are compiled in a new folder under limits of time, memory and file
// size. The command is set before the compiler runs, so it is filled even when the compile fails,
// and a caller has to look at the failure text before using it. The destructor deletes the folder,
// so the build must outlive every run of its command.
std::string extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // A dot with a slash after it belongs to a folder's name: "a.b/prog" gives an empty extension,
    // "a.b/prog.c" gives ".c".
    return dot == path.npos || path.find_first_of("/\\", dot) != path.npos ? "" : path.substr(dot);
}

std::string first_lines(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int k = 0; k < lines && end != text.npos; ++k) end = text.find('\n', end == 0 ? 0 : end + 1);
    // For "a\nb\nc" and 2 lines, end goes to 1, then to 3, and "a\nb\n" is kept; a text with fewer
    // line ends is given whole.
    return end == text.npos ? text : text.substr(0, end + 1);
}

// The variable's value when it is set; else the first of `names` on PATH.
std::string tool(const char* variable, std::initializer_list<const char*> names) {
    // A variable that is set but empty counts as unset.
    if (const char* set = variable ? std::getenv(variable) : nullptr; set && *set) return set;
    for (const char* name : names)
        if (!in_path(name).empty()) return name;
    return *names.begin();
}

// Visual Studio's compiler, whose options are its own.
bool is_cl(const std::string& compiler) {
    // The stem drops folder and suffix, so a full path to cl.exe counts too, while clang-cl does
    // not.
    const std::string name = as_text(as_path(compiler).stem());
    return name == "cl" || name == "CL";
}

}  // namespace

bool is_source(const std::string& path) {
    const std::string e = extension(path);
    return e == ".c" || e == ".cpp" || e == ".cc" || e == ".cxx" || e == ".py" || e == ".java";
}

build::build(const std::string& source, const jail_use& jail) {
    const std::string e = extension(source);
    if (e == ".py") {
        // Nothing is compiled here: folder_ stays empty, and an error in the script shows only
        // when it is run.
        command_ = {tool(nullptr, {"python3", "python", "py"}), source};
        return;
    }
    folder_ = new_folder("valores-compara-fonte-");
    if (folder_.empty()) {
        failure_ = "não foi possível fazer a pasta onde compilar: " + std::string(std::strerror(errno)) + "\n";
        return;
    }
    setup compile;
    compile.terminal = false;
    compile.limit.time = compile_time;
    // 2048 << 20 is 2 GiB, which is one more than a 32-bit int holds, hence the size_t; 256 << 20
    // is 256 MiB.
    compile.limit.memory = std::size_t{2048} << 20;
    compile.limit.file = std::size_t{256} << 20;
    const std::string program = folder_ + "/programa";
    if (e == ".java") {
        compile.command = {"javac", "-d", folder_, source};
        // Main.java is run as class Main, so the class to start must bear the file's name.
        const std::string name = as_text(as_path(source).stem());
        command_ = {"java", "-cp", folder_, name};
    } else {
        const bool c = e == ".c";
        const std::string compiler = c ? tool("CC", {"cc", "gcc", "clang", "cl"}) : tool("CXX", {"c++", "g++", "clang++", "cl"});
        if (is_cl(compiler))
            compile.command = {compiler, "/nologo", "/O2", c ? "/std:c17" : "/std:c++20", "/EHsc", "/Fe" + program, source};
        else if (c)
            compile.command = {compiler, "-std=c17", "-O2", "-o", program, source, "-lm"};
        else
            compile.command = {compiler, "-std=c++20", "-O2", "-o", program, source};
        command_ = {program};
    }
    if (jail.made == isolation::jailed) {
        // A compiler that reads a file outside (#include "/a/file") finds nothing there.
        compile.jail = jail.bwrap;
        compile.sized = jail.sized;
        compile.system = jail.system;
        compile.visible = learner_view(compile.command, as_text(as_path(source).parent_path()));
        compile.writable = {folder_};
    }
    const outcome made = run(compile);
    if (made.end == ending::not_started) {
        failure_ = compile.command[0] + ": " + std::strerror(made.start_error) + "\n";
    } else if (made.end != ending::exited || made.status != 0) {
        // Standard error goes first, so that the 20 lines kept are its own before any of standard
        // output.
        failure_ = first_lines(made.err + made.out, 20);
        // An empty failure_ means that it was built, so a compiler that failed without a word
        // needs a text here.
        if (failure_.empty()) failure_ = compile.command[0] + " terminou com o estado " + std::to_string(made.status) + "\n";
    }
}

build::~build() {
    std::error_code ignored;
    // With an error_code a failed removal throws nothing out of the destructor.
    if (!folder_.empty()) fs::remove_all(as_path(folder_), ignored);
}

}  // namespace compara
