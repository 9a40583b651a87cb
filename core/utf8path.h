#pragma once

#include <filesystem>
#include <string>

namespace vodavav {

// Paths are UTF-8 text in the launcher; the standard library's paths take them as such only
// through char8_t (on Windows a char string would be read in the ANSI code page).
inline std::filesystem::path pathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string textOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace vodavav
