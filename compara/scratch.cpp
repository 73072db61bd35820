// Making and removing a run's scratch area.
#include "scratch.hpp"

#include <cerrno>

#include "paths.hpp"
#include "system.hpp"

namespace fs = std::filesystem;

namespace compara {

scratch::scratch(bool folder_there, writer write_stand_ins) {
    const std::string made = new_folder("valores-compara-");
    if (made.empty()) {
        error_ = errno ? errno : ENOENT;
        return;
    }
    path_ = as_path(made);
    std::error_code error;
    fs::create_directories(folder(), error);
    if (!error && folder_there) fs::create_directory(folder() / "lorvex42", error);
    if (!error) write_stand_ins(stand_ins(), error);
    if (error) error_ = error.value() ? error.value() : EIO;
}

scratch::~scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

}  // namespace compara
