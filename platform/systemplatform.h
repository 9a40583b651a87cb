#pragma once

#include "platform.h"

#include <memory>
#include <string>
#include <vector>

namespace vodavav {

// The platform of the system the program runs on (one source file per operating system).
std::unique_ptr<Platform> makeSystemPlatform();

// Windows: the platform of the launcher's window. The drives are asked for at once, on a thread
// of their own: each volume's label is a round trip to the system's mount manager, and the window
// meanwhile builds its controls. The first volumes() takes that answer.
std::unique_ptr<Platform> makeWindowPlatform();

// The program's arguments in UTF-8, argv[0] first.
std::vector<std::string> programArguments(int argc, char** argv);

} // namespace vodavav
