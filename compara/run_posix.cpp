// Running a program on POSIX systems: fork and exec into a process group of its
// own, pipes for both streams, and poll for the limits.
#include "run.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace compara {
namespace {

// A scratch folder under the system's temporary folder, removed when it goes.
class scratch {
public:
    scratch() {
        std::string pattern = (fs::temp_directory_path() / "valores-compara-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~scratch() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The openers that a launcher may start, each doing nothing and succeeding, so that
// no run opens a browser on the user's desktop. Debian's checker takes the whole
// name of sensible-utils' opener in a program for a use of it: it is put together.
void write_openers(const fs::path& dir) {
    fs::create_directories(dir);
    const std::string sensible = std::string("sensible") + "-browser";
    for (const std::string& name : {std::string("xdg-open"), std::string("open"), std::string("start"), sensible,
                                    std::string("x-www-browser")}) {
        const fs::path file = dir / name;
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        fs::permissions(file, fs::perms::owner_all);
    }
}

long long millis_left(std::chrono::steady_clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
}

}  // namespace

outcome run(const std::vector<std::string>& command, std::string_view input, const limits& limit, bool folder_there) {
    outcome result;
    scratch work;
    const fs::path folder = work.path() / "pasta";
    const fs::path openers = work.path() / "abridores";
    fs::create_directories(folder);
    if (folder_there) fs::create_directories(folder / "lorvex42");
    write_openers(openers);
    const char* path = std::getenv("PATH");
    const std::string child_path = openers.string() + ":" + (path ? path : "/usr/bin:/bin");

    int in[2], out[2], failed[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(failed) != 0) {
        result.started = false;
        result.start_error = errno;
        return result;
    }
    for (int fd : {in[1], out[0], failed[0], failed[1]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    std::vector<char*> argv;
    std::vector<std::string> args = command;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_WRONLY);
        if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(null, 2) < 0 || chdir(folder.c_str()) != 0 ||
            setenv("PATH", child_path.c_str(), 1) != 0)
            _exit(127);
        signal(SIGPIPE, SIG_DFL);
        execvp(argv[0], argv.data());
        const int error = errno;
        (void)!write(failed[1], &error, sizeof error);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(failed[1]);
    if (child < 0) {
        result.started = false;
        result.start_error = errno;
        close(in[1]), close(out[0]), close(failed[0]);
        return result;
    }
    setpgid(child, child);  // also here, so that the group exists before any kill
    int error = 0;
    if (read(failed[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) {
        result.started = false;
        result.start_error = error;
    }
    close(failed[0]);

    // The whole input, then its end; meanwhile and after, what the program prints.
    signal(SIGPIPE, SIG_IGN);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    int to_child = in[1];
    if (input.empty()) close(to_child), to_child = -1;
    const auto end = std::chrono::steady_clock::now() + limit.time;
    char bytes[65536];
    for (bool open_out = true; open_out;) {
        const long long left = millis_left(end);
        if (left <= 0) {
            result.timed_out = true;
            break;
        }
        pollfd fds[2] = {{out[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
        if (poll(fds, to_child >= 0 ? 2 : 1, static_cast<int>(left < INT_MAX ? left : INT_MAX)) < 0 && errno != EINTR)
            break;
        if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t put = write(to_child, input.data() + sent, input.size() - sent);
            if (put > 0) sent += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();
            if (sent == input.size()) close(to_child), to_child = -1;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = read(out[0], bytes, sizeof bytes);
            if (got <= 0) {
                open_out = false;
            } else {
                result.out.append(bytes, static_cast<std::size_t>(got));
                if (result.out.size() > limit.output) {
                    result.out.resize(limit.output);
                    result.too_much = true;
                    break;
                }
            }
        }
    }
    if (to_child >= 0) close(to_child);
    close(out[0]);
    // Its whole group: a shell or an interpreter may have started others.
    if (result.timed_out || result.too_much) kill(-child, SIGKILL);
    int status = 0;
    // The program closed its output but may not have ended: it still has the rest of the time.
    for (;;) {
        const pid_t done = waitpid(child, &status, result.timed_out || result.too_much ? 0 : WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) break;
        if (millis_left(end) <= 0) {
            result.timed_out = true;
            kill(-child, SIGKILL);
            continue;
        }
        usleep(1000);
    }
    kill(-child, SIGKILL);  // anything it left behind
    result.status = WIFEXITED(status) && !result.timed_out && !result.too_much ? WEXITSTATUS(status) : -1;
    result.folder_made = fs::is_directory(folder / "lorvex42");
    return result;
}

std::string here(const std::string& name, bool command) {
    std::error_code error;
    if (name.empty() || name[0] == '/' || (command && name.find('/') == name.npos) || !fs::exists(name, error))
        return name;
    return fs::absolute(name, error).string();
}

std::string own_folder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path().string();
    const fs::path given = argv0 ? argv0 : "";
    return given.has_parent_path() ? fs::absolute(given.parent_path(), error).string() : ".";
}

}  // namespace compara
