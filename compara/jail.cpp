// The jail's view of the host: what it shows of the system, of the learner's own
// files and of an interpreter's installation, each read-only, and nothing else:
// no home, no other learner's folder, no socket that the host listens on.
#include "jail.hpp"

#include <cstdlib>
#include <filesystem>

#include "paths.hpp"
#include "run.hpp"
#include "system.hpp"

namespace fs = std::filesystem;

namespace compara {
namespace {

// The folders at the root that hold the system's programs: links into /usr on
// most systems now, folders of their own on older ones.
constexpr const char* system_roots[] = {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

// What of /etc the dynamic linker (its cache: its settings are ldconfig's), the
// alternatives' links (java, cc) and the public certificates (node and Java read
// them at start) need; Java's and Python's own settings are added by their names.
constexpr const char* system_etc[] = {"/etc/ld.so.cache", "/etc/alternatives", "/etc/localtime", "/etc/nsswitch.conf",
                                      "/etc/ssl"};

bool within(const std::string& path, const std::string& folder) {
    return path == folder || folder == "/" || (path.starts_with(folder) && path[folder.size()] == '/');
}

std::vector<std::string> system_view() {
    std::vector<std::string> args = {"--ro-bind", "/usr", "/usr"};
    std::error_code error;
    for (const char* root : system_roots) {
        const fs::file_status status = fs::symlink_status(root, error);
        if (fs::is_symlink(status))
            args.insert(args.end(), {"--symlink", fs::read_symlink(root, error).string(), root});
        else if (fs::is_directory(status))
            args.insert(args.end(), {"--ro-bind", root, root});
    }
    for (const char* file : system_etc) args.insert(args.end(), {"--ro-bind-try", file, file});
    for (fs::directory_iterator e("/etc", error), end; !error && e != end; e.increment(error)) {
        const std::string name = e->path().filename().string();
        if (name.starts_with("java") || name.starts_with("python"))
            args.insert(args.end(), {"--ro-bind", e->path().string(), e->path().string()});
    }
    return args;
}

}  // namespace

jail_use find_jail(bool wanted) {
    jail_use use;
    if (wanted) use.bwrap = in_path("bwrap");
    if (use.bwrap.empty()) return use;
    // A run in the jail as a learner's runs, with the memory file systems sized,
    // then as older ones make them: a view that it refuses shows here, not at
    // the first case.
    use.system = system_view();
    setup probe;
    probe.terminal = false;
    probe.command = {"true"};
    probe.jail = use.bwrap;
    probe.system = use.system;
    for (const bool sized : {true, false}) {
        probe.sized = sized;
        const outcome tried = run(probe);
        if (tried.end == ending::stopped) return use.made = isolation::stopped, use;
        if (tried.end == ending::exited && tried.status == 0) {
            use.sized = sized;
            return use.made = isolation::jailed, use;
        }
    }
    use.system.clear();
    use.bwrap.clear();
    return use.made = isolation::refused, use;
}

std::vector<std::string> jail_arguments(const jail_place& place, const std::vector<std::string>& system,
                                        const std::vector<std::string>& visible,
                                        const std::vector<std::string>& writable, const std::vector<std::string>& hidden) {
    std::vector<std::string> args = {"--unshare-user", "--unshare-pid", "--unshare-net", "--unshare-ipc",
                                     "--unshare-uts", "--die-with-parent"};
    args.insert(args.end(), system.begin(), system.end());
    args.insert(args.end(), {"--dev", "/dev", "--proc", "/proc"});
    // Memory file systems, so sized that what they hold is within the memory limit.
    for (const char* memory : {"/tmp", "/dev/shm"}) {
        if (place.sized) args.insert(args.end(), {"--size", std::to_string(place.memory)});
        args.insert(args.end(), {"--tmpfs", memory});
    }
    // Each mount costs a run its time: what a folder shown already holds is not
    // shown again, nor anything twice.
    const auto shown_already = [&](std::size_t k) {
        for (std::size_t j = 0; j < visible.size(); ++j)
            if (j != k && within(visible[k], visible[j]) && (visible[j] != visible[k] || j < k)) return true;
        return false;
    };
    for (std::size_t k = 0; k < visible.size(); ++k)
        if (!shown_already(k)) args.insert(args.end(), {"--ro-bind", visible[k], visible[k]});
    for (const std::string& own : writable) args.insert(args.end(), {"--bind", own, own});
    // A reference program, or this tool, that the view would show (an installed
    // one, in /usr) is covered, unless the command names it: that is judged.
    std::vector<std::string> covered = hidden;
    if (!place.tool.empty()) covered.push_back(place.tool);
    for (const std::string& file : covered) {
        bool shown = within(file, "/usr"), named = false;
        for (const std::string& seen : visible) {
            shown = shown || within(file, seen);
            named = named || file == seen;
        }
        if (shown && !named) args.insert(args.end(), {"--ro-bind", "/dev/null", file});
    }
    args.insert(args.end(), {"--bind", place.area, place.area});
    if (place.waits) args.insert(args.end(), {"--ro-bind", place.tool, waiter_inside});
    args.insert(args.end(), {"--chdir", place.folder, "--setenv", "HOME", place.home});
    return args;
}

std::vector<std::string> learner_view(const std::vector<std::string>& command, const std::string& here) {
    std::error_code error;
    const auto real = [&](const std::string& path) {
        return path.empty() ? path : as_text(fs::canonical(as_path(path), error));
    };
    const char* home = std::getenv("HOME");
    const std::string own_home = home && *home ? real(home) : "";
    const auto holds_home = [&](const std::string& folder) { return !own_home.empty() && within(own_home, folder); };
    std::vector<std::string> view;
    if (const std::string folder = real(here); !folder.empty() && !holds_home(folder)) view.push_back(folder);
    // The command's own files: a program or a script named by its path, and a
    // program found on PATH. A bind's ends are real paths: bubblewrap mounts on
    // no symbolic link.
    std::vector<std::string> own(command.begin(), command.end());
    if (own[0].find('/') == std::string::npos) own.push_back(in_path(own[0]));
    for (const std::string& part : own)
        if (part.starts_with("/") && fs::exists(as_path(part), error)) view.push_back(real(part));
    // An interpreter installed outside the system's folders, a Python under the
    // home say, needs the rest of its installation: the folder above its bin (or
    // its version manager's shims), as it is found on PATH and as it really is.
    if (command.size() > 1)
        for (const std::string& program : {program_file(command[0]), real(program_file(command[0]))}) {
            if (program.empty() || within(program, "/usr")) continue;
            fs::path installation = as_path(program).parent_path();
            if (installation.filename() == "bin" || installation.filename() == "shims")
                installation = installation.parent_path();
            if (const std::string folder = as_text(installation); !holds_home(folder)) view.push_back(folder);
        }
    return view;
}

}  // namespace compara
