#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vodavav::test {

// The whole content of a file; empty when it cannot be read.
std::string contentOf(const std::string& path);

// Creates or replaces a file with exactly this content; throws std::runtime_error when the file
// cannot be written.
void writeFile(const std::string& path, std::string_view content);

// The names of everything in a directory, sorted: shows that no temporary file was left behind.
std::vector<std::string> namesIn(const std::string& dir);

} // namespace vodavav::test
