/*
 * Builds the argument lists that start a DOS emulator inside DOSBox or a Windows emulator through
 * Wine, and the messages shown when such a start cannot go ahead. dosBoxCommandLine checks both
 * folders, builds the emulator's own command line with drive-letter paths, checks its length
 * against DOS's limit, then turns the mount steps and that line into DOSBox "-c" arguments escaped
 * as batch text. wineCommandLine puts the Wine program in front of a Windows command line built
 * elsewhere.
 */
#include "hostedlaunch.h"

#include <algorithm>
#include <vector>

namespace vodavav {

namespace {

constexpr char kRomDrive = 'd';
constexpr char kEmulatorDrive = 'e';

std::string upperDrive(char drive) {
    // Turns a lowercase letter into its drive form: 'd' - 'a' + 'A' gives 'D', so the result is
    // "D:".
    return std::string(1, static_cast<char>(drive - 'a' + 'A')) + ":";
}

// DOSBox runs its -c commands as lines of a batch file, where "%" starts a variable.
std::string batchText(const std::string& text) {
    // Doubles each "%", so "100%" becomes "100%%", which the batch reader gives back as one
    // literal "%".
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '%') {
            out += '%';
        }
    }
    return out;
}

// A folder DOSBox's MOUNT takes in quotes: no quote of its own, no redirection, no control
// character.
bool isMountable(const std::string& folder) {
    // An empty folder is refused too; the cast keeps bytes of 0x80 and above (as in UTF-8 names)
    // from being read as negative and refused as control characters.
    return !folder.empty() && std::none_of(folder.begin(), folder.end(), [](char c) {
        return c == '"' || c == '<' || c == '>' || c == '|' ||
               (static_cast<unsigned char>(c) < 0x20);
    });
}

std::string unmountableText(const std::string& folder) {
    return "DOSBox cannot mount the folder " + folder +
           ": its path holds a quote, \"<\", \">\", \"|\" or a control character. Move the "
           "files to a folder without them and launch again.";
}

} // namespace

std::variant<CommandLine, std::string> dosBoxCommandLine(const DosBoxLaunch& launch,
                                                         const OptionSet& options) {
    // The ROM folder is checked first, so when both fail the message names the ROM folder.
    for (const std::string* folder : {&launch.romFolder, &launch.emulatorFolder}) {
        if (!isMountable(*folder)) {
            return unmountableText(*folder);
        }
    }
    // A plain string comparison: the same folder written two ways (letter case, a trailing
    // separator) gets two drives.
    const bool oneFolder = launch.emulatorFolder == launch.romFolder;
    const char emulatorDrive = oneFolder ? kRomDrive : kEmulatorDrive;
    const std::string emulator = upperDrive(emulatorDrive) + "\\" + launch.emulatorName;
    const std::string rom = upperDrive(kRomDrive) + "\\" + launch.romName;
    const CommandLine dos = buildCommandLine(options, emulator, rom);
    // Everything after the emulator's path in the text: for "E:\EMU.EXE -x D:\GAME.SMS" that is 25
    // - 10 = 15 characters.
    const std::size_t tail = dos.text.size() - emulator.size();
    // A tail of exactly 126 characters passes; 127 is refused.
    if (tail > kDosCommandTailLimit) {
        return "The command line for " + emulator + " is " + std::to_string(tail) +
               " characters long after the program's name, and DOS hands a program at most " +
               std::to_string(kDosCommandTailLimit) +
               ". Turn off some options (each adds a switch) and launch again.";
    }

    // D: is always the ROM folder; E: is added only when the emulator lives elsewhere.
    std::vector<std::pair<char, std::string>> mounts{{kRomDrive, launch.romFolder}};
    if (!oneFolder) {
        mounts.emplace_back(kEmulatorDrive, launch.emulatorFolder);
    }
    CommandLine line;
    line.arguments.push_back(launch.dosbox);
    // Every step, the folders and the emulator's line included, becomes a "-c" followed by its
    // batch-escaped text, run in the order added.
    const auto command = [&line](const std::string& text) {
        line.arguments.push_back("-c");
        line.arguments.push_back(batchText(text));
    };
    // The player's own configuration runs first and may have mounted these letters, or made one
    // of them the current drive: leave for Z: and mount them afresh. "@" keeps these steps off
    // the screen; the emulator's command line shows as it runs.
    command("@z:");
    // All letters are unmounted before any is mounted, with the output sent to nul so that a
    // letter that was never mounted shows nothing.
    for (const auto& [drive, folder] : mounts) {
        command(std::string("@mount -u ") + drive + " > nul");
    }
    for (const auto& [drive, folder] : mounts) {
        command(std::string("@mount ") + drive + " \"" + folder + "\" > nul");
    }
    // Makes D: the current drive, so the emulator starts with the ROM folder as its current
    // directory.
    command(std::string("@") + static_cast<char>(kRomDrive - 'a' + 'A') + ":");
    command(dos.text);
    // Closes DOSBox once the emulator returns.
    command("@exit");

    // This text is only shown, never run: the DOS command line, then which host folder each drive
    // letter stands for.
    line.text = dos.text + " (runs in DOSBox; " + upperDrive(kRomDrive) + " is " + launch.romFolder;
    if (!oneFolder) {
        line.text += ", " + upperDrive(kEmulatorDrive) + " is " + launch.emulatorFolder;
    }
    line.text += ")";
    return line;
}

CommandLine wineCommandLine(const std::string& wine, const CommandLine& windowsLine) {
    CommandLine line;
    line.arguments.push_back(wine);
    line.arguments.insert(line.arguments.end(), windowsLine.arguments.begin(),
                          windowsLine.arguments.end());
    // The arguments are Wine's program followed by the Windows line's arguments unchanged; only
    // the shown text gains a note.
    line.text = windowsLine.text + " (runs in Wine)";
    return line;
}

std::string dosBoxMissingText(const std::string& emuPath, bool onWindows) {
    if (onWindows) {
        return emuPath +
               " is a DOS program, which runs in DOSBox, and no DOSBox was found beside it, on "
               "PATH or in the usual install folders. Install DOSBox (from www.dosbox.com) or "
               "put DOSBox.exe beside the emulator, and launch again.";
    }
    return emuPath +
           " is a DOS program, which runs in DOSBox, and DOSBox was not found. Install it (on "
           "Debian or Ubuntu: sudo apt-get install dosbox) and launch again.";
}

std::string wineMissingText(const std::string& emuPath) {
    return emuPath +
           " is a Windows program, which runs through Wine, and Wine was not found. Install it "
           "(on Debian or Ubuntu: sudo apt-get install wine) and launch again.";
}

std::string unreachableFromDosText(const std::string& path) {
    return "DOS cannot reach " + path +
           ": DOSBox gives its name no form that a DOS program can open. Rename the file (letters, "
           "digits and \"_\" are safe) and launch again.";
}

} // namespace vodavav
