#pragma once

#include "commandline.h"

#include <cstddef>
#include <string>
#include <variant>

namespace vodavav {

class OptionSet;

// A program that runs another one that the system cannot start by itself.
struct Host {
    enum class Kind {
        None,   // the emulator starts as it is
        DosBox, // a DOS program, in DOSBox
        Wine,   // a Windows program on Linux
    };
    Kind kind = Kind::None;
    std::string program; // the host's program; empty when it is needed and was not found
};

// DOS hands a program at most this many characters after its name.
inline constexpr std::size_t kDosCommandTailLimit = 126;

// What DOSBox is given for a DOS emulator: the browsed folder is drive D: and DOS's current
// directory; the emulator's folder is drive E: (D: when it is the same folder).
struct DosBoxLaunch {
    std::string dosbox;
    std::string romFolder;
    std::string romName; // the ROM's DOS name in romFolder
    std::string emulatorFolder;
    std::string emulatorName; // the emulator's DOS name in emulatorFolder
};

// The start of DOSBox that runs the emulator's command line in DOS form, then ends DOSBox. Its
// text is that command line as the emulator receives it, and where it runs. A message instead
// when DOS cannot take it (a folder DOSBox cannot mount, a command tail beyond DOS's limit).
std::variant<CommandLine, std::string> dosBoxCommandLine(const DosBoxLaunch& launch,
                                                         const OptionSet& options);

// The start of Wine with the emulator's command line, its paths in Windows form.
CommandLine wineCommandLine(const std::string& wine, const CommandLine& windowsLine);

// The messages of a hosted launch that cannot go ahead.
std::string dosBoxMissingText(const std::string& emuPath, bool onWindows);
std::string wineMissingText(const std::string& emuPath);
std::string unreachableFromDosText(const std::string& path);

} // namespace vodavav
