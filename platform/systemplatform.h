#pragma once

#include "platform.h"

#include <memory>
#include <string>
#include <vector>

namespace vodavav {

// The platform of the system the program runs on (one source file per operating system).
std::unique_ptr<Platform> makeSystemPlatform();

// The program's arguments in UTF-8, argv[0] first.
std::vector<std::string> programArguments(int argc, char** argv);

} // namespace vodavav
