#pragma once

#include "platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace vodavav {

// The drives of the file browser as the system has them (one source file per system).
std::vector<Volume> systemVolumes();

// Linux: the mount points of the mounted file systems that hold files, the root first, each
// once, sorted ignoring letter case.
std::vector<std::string> mountedVolumes();

// Linux: the same from a mount table in the format of /proc/self/mounts, without looking at the
// disk.
std::vector<std::string> volumesFromMountTable(std::string_view table);

} // namespace vodavav
