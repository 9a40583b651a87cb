#pragma once

#include "files.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vodavav::test {

// A fresh directory under the system's temporary directory, removed with all it holds. It is
// open to every user (0755), so that a child process running as an unprivileged user can reach
// what lies inside.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const std::filesystem::path candidate = base / ("vodavav-" + std::to_string(random()));
            // Fails when the name exists: the directory is this one's alone.
            if (std::filesystem::create_directory(candidate)) {
                m_path = candidate.string();
            }
        }
        if (m_path.empty()) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        std::filesystem::permissions(m_path, std::filesystem::perms(0755));
    }
    ~TempDir() {
        // Tests take permissions away; give them back so that everything can be removed.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink(ec)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            }
        }
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The full path of name inside the directory; name may hold any bytes but NUL, and a "/" in
    // it separates directories as the system's own separator does.
    std::string operator/(std::string_view name) const {
        constexpr char separator = static_cast<char>(std::filesystem::path::preferred_separator);
        std::string path = m_path + separator;
        for (const char c : name) {
            path += c == '/' ? separator : c;
        }
        return path;
    }

    // Creates (or replaces) a regular file and returns its full path.
    std::string file(std::string_view name, std::string_view content = "") const {
        const std::string full = *this / name;
        writeFile(full, content);
        return full;
    }
    // Creates a directory (and any missing parents) and returns its full path.
    std::string dir(std::string_view name) const {
        const std::string full = *this / name;
        std::filesystem::create_directories(full);
        return full;
    }

private:
    std::string m_path;
};

} // namespace vodavav::test
