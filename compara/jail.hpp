// What a learner's program sees in its jail, as bubblewrap's arguments: the
// system's programs and libraries, the learner's own files, a private home and
// scratch area, and nothing else of the host's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace compara {

struct jail_place {
    std::string area;    // the scratch area: the only place it writes, its home in it
    std::string folder;  // where it starts, in the area
    std::string home;
    std::string tool;    // this tool's file: hidden, but seen as `waiter_inside` when it `waits`
    bool waits = false;
    std::size_t memory = 0;  // the size of /tmp and of /dev/shm, when `sized`
    bool sized = true;
};

// Whether learners' programs run in a jail here: where bubblewrap may not make
// its namespaces (in some containers and build roots), they run without one.
enum class isolation { jailed, refused, none, stopped };

struct jail_use {
    isolation made = isolation::none;
    std::string bwrap;   // its path, when jailed
    bool sized = true;   // it sizes its memory file systems (older ones cannot)
    std::vector<std::string> system;  // its arguments that show the system's own files
};

// Looks for bubblewrap, when `wanted`, and tries it.
jail_use find_jail(bool wanted);

// Where the jail shows this tool, to wait for the program: no folder of the host's.
constexpr const char* waiter_inside = "/run/valores-compara/espera";

// Bubblewrap's arguments up to the command: `system` (a `jail_use`'s), `visible`
// read-only, `writable` as they are, each file of `hidden` that would show there
// covered with an empty one.
std::vector<std::string> jail_arguments(const jail_place& place, const std::vector<std::string>& system,
                                        const std::vector<std::string>& visible,
                                        const std::vector<std::string>& writable, const std::vector<std::string>& hidden);

// The caller's files that a learner's program sees, read-only, as real paths:
// `here`, the learner's folder, unless it holds the user's home (then only the
// command's own files); the command's own files, wherever they are; and an
// interpreter's own installation where it is outside the system's folders.
std::vector<std::string> learner_view(const std::vector<std::string>& command, const std::string& here);

}  // namespace compara
