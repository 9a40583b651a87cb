/*
 * Lists the mount points a file browser can open on Linux. volumesFromMountTable parses
 * mount-table text, unescapes each mount point, drops kernel-only file system types and anything
 * under /proc, /sys or /dev, keeps each absolute path once and sorts with lessIgnoringCase.
 * mountedVolumes feeds it /proc/self/mounts, keeps only directories and makes sure "/" is present;
 * systemVolumes turns each path into a Volume.
 */
#include "volumes.h"

#include "filelist.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vodavav {

namespace {

// File systems that only show the kernel's state; they hold no files of the user's.
constexpr std::array<std::string_view, 21> kPseudoTypes{
    "proc",      "sysfs",   "cgroup",      "cgroup2",  "devpts",     "devtmpfs", "mqueue",
    "debugfs",   "tracefs", "securityfs",  "pstore",   "bpf",        "configfs", "fusectl",
    "hugetlbfs", "autofs",  "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",     "selinuxfs",
};

// The trees the kernel and the device manager fill themselves.
constexpr std::array<std::string_view, 3> kSystemTrees{"/proc", "/sys", "/dev"};

bool inTree(std::string_view path, std::string_view tree) {
    // Matches the tree itself or a path below it: "/dev" and "/dev/shm" match, "/devices" does
    // not.
    return path.substr(0, tree.size()) == tree &&
           (path.size() == tree.size() || path[tree.size()] == '/');
}

// The mount table writes blanks, tabs, newlines and backslashes as three octal digits.
std::string unescape(std::string_view field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded: "\040" gives 0*64 + 4*8 + 0
        // = 32, a blank, and the loop then skips the three digits; any other backslash is kept as
        // it is.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

std::vector<std::string> volumesFromMountTable(std::string_view table) {
    std::vector<std::string> volumes;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        // A line with fewer than three fields is skipped; the device field is read only to reach
        // the mount point and the type.
        if (!(fields >> device >> mountPoint >> type)) {
            continue;
        }
        const std::string path = unescape(mountPoint);
        const bool pseudo =
            std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end() ||
            std::any_of(kSystemTrees.begin(), kSystemTrees.end(),
                        [&](std::string_view tree) { return inTree(path, tree); });
        // The first occurrence of a path wins, so a point with several file systems mounted on it
        // is listed once; only absolute paths are kept.
        if (!pseudo && !path.empty() && path.front() == '/' &&
            std::find(volumes.begin(), volumes.end(), path) == volumes.end()) {
            volumes.push_back(path);
        }
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
    return volumes;
}

std::vector<std::string> mountedVolumes() {
    std::ifstream file("/proc/self/mounts");
    std::ostringstream table;
    table << file.rdbuf();
    std::vector<std::string> volumes = volumesFromMountTable(table.str());
    // Files mounted over files (a container's /etc/hosts) are no drives.
    std::erase_if(volumes, [](const std::string& path) {
        std::error_code ec;
        // A path that cannot be examined counts as no directory and is dropped, through the error
        // code rather than an exception.
        return !std::filesystem::is_directory(path, ec);
    });
    // "/" is put in front only when missing: when the table yields nothing, the list is "/" alone;
    // when present, it stays where the sort put it.
    if (std::find(volumes.begin(), volumes.end(), "/") == volumes.end()) {
        volumes.insert(volumes.begin(), "/");
    }
    return volumes;
}

// Each mount point shown as it is.
std::vector<Volume> systemVolumes() {
    std::vector<Volume> volumes;
    for (std::string& mountPoint : mountedVolumes()) {
        // The mount point serves both as the path and as the text shown.
        volumes.push_back({mountPoint, mountPoint});
    }
    return volumes;
}

} // namespace vodavav
