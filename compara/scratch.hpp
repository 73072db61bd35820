// A run's scratch area: a fresh folder under the system's temporary folder, this
// user's alone, removed with all in it when it goes. In it stand the program's
// own folder, with lorvex42 made there first when a case asks for it, and the
// folder of the stand-in openers, which each system writes its own way.
#pragma once

#include <filesystem>
#include <system_error>

namespace compara {

class scratch {
public:
    using writer = void (*)(const std::filesystem::path& folder, std::error_code& error);
    scratch(bool folder_there, writer write_stand_ins);
    ~scratch();
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    // 0 when all of it was made; else the error number of why not.
    int error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path folder() const { return path_ / "pasta"; }
    std::filesystem::path stand_ins() const { return path_ / "abridores"; }
    // What the run has written in the area, counting each file and folder as at
    // least a block: past `most`, it stops counting, so a look stays short.
    std::size_t written(std::size_t most) const;

private:
    std::filesystem::path path_;
    int error_ = 0;
};

// Removes a folder and all in it, whatever rights a program left its folders.
void remove_folder(const std::filesystem::path& folder);

// Removes the folders that a run of this tool left when it was killed: its
// scratch areas and build folders, under names that hold its process's number.
void remove_left_folders();

}  // namespace compara
