#pragma once

#include <string>
#include <string_view>

namespace vodavav::test {

// The whole content of a file; empty when it cannot be read.
std::string contentOf(const std::string& path);

// Creates or replaces a file with exactly this content; throws std::runtime_error when the file
// cannot be written.
void writeFile(const std::string& path, std::string_view content);

} // namespace vodavav::test
