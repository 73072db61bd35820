// What this tool needs of a POSIX system beyond running a program.
#include "system.hpp"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace compara {
namespace {

// Stop signals are blocked, not handled: one that comes stays pending, where it can be looked at
// between steps. A blocked mask passes through fork and exec, so a child has to unblock the same
// set before it becomes a program, and both sides take that set from here. Finding programs rests
// on a walk along PATH, used for names without a slash; names with one are taken as paths.
sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    return set;
}

}  // namespace

void hold_stop_signals() {
    const sigset_t set = stop_signals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

int stop_signal() {
    sigset_t pending;
    // Looking does not take the signal away, so later calls give the same answer; with several
    // pending, SIGINT is told before SIGTERM and SIGHUP.
    if (sigpending(&pending) != 0) return 0;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        if (sigismember(&pending, s)) return s;
    return 0;
}

void release_stop_signals() {
    const sigset_t held = stop_signals();
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

std::string_view system_signal(int signal) {
    static constexpr struct {
        int number;
        std::string_view name;
    } names[] = {{SIGBUS, "SIGBUS (erro no acesso a memória)"},   {SIGKILL, "SIGKILL (morto)"},
                 {SIGHUP, "SIGHUP (o terminal fechou)"},           {SIGPIPE, "SIGPIPE (escreveu para um tubo fechado)"},
                 {SIGXFSZ, "SIGXFSZ (escreveu um ficheiro grande demais)"},
                 {SIGXCPU, "SIGXCPU (usou tempo de processador demais)"}, {SIGTRAP, "SIGTRAP (armadilha)"}};
    for (const auto& n : names)
        if (n.number == signal) return n.name;
    return {};
}

std::string in_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        // An empty entry in PATH means the current folder: "/a::/b" tries /a, then ., then /b.
        const std::string file = (dir.empty() ? "." : dir) + "/" + std::string(name);
        struct stat st {};
        // A folder that may be entered also passes X_OK, so the file must be a regular one as
        // well.
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0) return file;
        if (colon == dirs.npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

bool terminals() { return true; }

std::string_view terminal_mode() { return "num pseudo-terminal, cada linha quando o programa a pede"; }

std::string new_folder(std::string_view prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    // The library reports through its error_code, while callers read errno, so errno is set by
    // hand.
    if (error) return errno = ENOENT, std::string();
    std::string pattern = (base / (std::string(prefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the random letters over the X's in place, so pattern then holds the real
    // name.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Signal 0 sends nothing and only checks. An error other than ESRCH, such as EPERM for another
// user's process, still means that it is there. 0 and negative numbers would address groups, so
// they are turned away first.
bool process_alive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

bool runnable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string program_file(const std::string& command) {
    // A name with a slash comes back unchecked; startable finds out through access whether it can
    // be run.
    return command.find('/') == std::string::npos ? in_path(command) : command;
}

int startable(const std::string& command) {
    const std::string found = program_file(command);
    if (found.empty()) return ENOENT;
    return access(found.c_str(), X_OK) == 0 ? 0 : errno;
}

std::string here(const std::string& name, bool command) {
    std::error_code error;
    if (name.empty() || name[0] == '/') return name;
    // A command without a slash is the caller's own file when one is here, as a
    // learner means a.out; a word that names none is left for PATH.
    const bool bare = command && name.find('/') == name.npos;
    // For a bare command only a regular file counts, so a folder named like a program does not
    // hide the one on PATH; for other names a folder counts too.
    const bool there = bare ? fs::is_regular_file(name, error) : fs::exists(name, error);
    return there ? fs::absolute(name, error).string() : name;
}

std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::string own_folder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path().string();
    // Where there is no /proc: the name it was started by, found on PATH as the
    // shell found it when it has no slash.
    const std::string name = argv0 ? argv0 : "";
    const fs::path given = name.find('/') == std::string::npos ? fs::path(in_path(name)) : fs::path(name);
    // A name found nowhere, or a null argv0, leaves given empty, and the current folder is the
    // answer.
    return given.has_parent_path() ? fs::absolute(given.parent_path(), error).string() : ".";
}

}  // namespace compara
