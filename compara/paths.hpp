// The tool keeps its paths as UTF-8 text on every system; a path's own type
// takes them as that, where Windows's would read its code page instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace compara {

inline std::filesystem::path as_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string as_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace compara
