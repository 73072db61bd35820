// Making and removing a run's scratch area.
#include "scratch.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "paths.hpp"
#include "system.hpp"

namespace fs = std::filesystem;

namespace compara {

scratch::scratch(bool folder_there, writer write_stand_ins) {
    const std::string made = new_folder("valores-compara-");
    if (made.empty()) {
        // error() must not be 0 here, since 0 means all was made; ENOENT covers an errno left
        // unset.
        error_ = errno ? errno : ENOENT;
        return;
    }
    // Set before the steps that can fail, so the destructor removes a half-made area too.
    path_ = as_path(made);
    std::error_code error;
    fs::create_directories(folder(), error);
    if (!error && folder_there) fs::create_directory(folder() / "lorvex42", error);
    if (!error) write_stand_ins(stand_ins(), error);
    if (error) error_ = error.value() ? error.value() : EIO;
}

std::size_t scratch::written(std::size_t most) const {
    constexpr std::size_t block = 4096;
    std::size_t bytes = 0;
    std::error_code error;
    // Links are not followed: what one points to is not the run's.
    for (fs::recursive_directory_iterator it(path_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end && bytes <= most; it.increment(error)) {
        // A file that went meanwhile counts as a block.
        std::error_code gone;
        const std::uintmax_t size = fs::is_regular_file(it->symlink_status(gone)) ? it->file_size(gone) : 0;
        bytes += std::max<std::size_t>(block, gone ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, most + 1)));
    }
    return bytes;
}

// A folder and all in it, entry by entry and never through a link. A program may
// leave a folder of its own without rights, so each folder gets its owner's back
// before it is read; only once its processes are gone. Not fs::remove_all: runs
// that start at once each remove the same folder that a dead run left, and on
// Windows libstdc++'s remove_all then turns for ever on an entry that another run
// removed first.
void remove_folder(const fs::path& folder) {
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code each;
        if (it->symlink_status(each).type() == fs::file_type::directory) remove_folder(it->path());
        else fs::remove(it->path(), each);
    }
    fs::remove(folder, error);
}

scratch::~scratch() {
    if (!path_.empty()) remove_folder(path_);
}

namespace {

// The number of the process that made a folder of that name, or 0 for a name
// that no run of this tool gave.
long maker_of(std::string_view name) {
    for (std::string_view prefix : {"valores-compara-fonte-", "valores-compara-"}) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash > 18 || rest.find_first_not_of("0123456789") != dash) return 0;
        return std::stol(std::string(rest.substr(0, dash)));
    }
    return 0;
}

}  // namespace

void remove_left_folders() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    for (fs::directory_iterator e(base, error), end; !error && e != end; e.increment(error)) {
        std::error_code kind;
        const long maker = maker_of(as_text(e->path().filename()));
        if (maker && e->symlink_status(kind).type() == fs::file_type::directory && !process_alive(maker))
            remove_folder(e->path());
    }
}

}  // namespace compara
