// vodavav-launch: starts the emulator on one ROM from a terminal, with the options the window
// stored, exactly as the window's LAUNCH would. It only reads the settings file.

#include "launcher.h"
#include "lifecycle.h"
#include "romfilter.h"
#include "settings.h"
#include "settingslocation.h"
#include "systemplatform.h"
#include "utf8path.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using vodavav::pathOf;
using vodavav::textOf;

namespace {

constexpr std::string_view kProgram = "vodavav-launch";

// Printed unchanged to standard output by --help; the exit statuses it lists are the ones
// usageError, run and main return.
constexpr std::string_view kUsage =
    R"(Usage: vodavav-launch [--settings FILE] [--dry-run] ROM
       vodavav-launch [--settings FILE] --settings-path
       vodavav-launch --version

Starts the emulator on the ROM file with the options, the emulator path and the system filter
that the vodavav window stored, with the same command line as the window's LAUNCH.

  --settings FILE  read FILE instead of the settings file of the vodavav program beside this
                   one
  --dry-run        print the command line instead of starting the emulator
  --settings-path  print the name of the settings file that would be read, and exit
  --version        print the version and exit
  --help           show this text and exit
  --               end the options: what follows is the ROM, even when it starts with "-"

The ROM's directory is listed under the stored system filter and the ROM's entry is selected
there, as if picked in the window. A ROM that the filter does not list (another extension) is
started by its own path, with the same switches. The emulator runs in the ROM's directory.
A DOS emulator runs in DOSBox, with the ROM's directory as drive D: and the emulator's as E:; a
Windows emulator on Linux runs through Wine. --dry-run then prints the command line as the
emulator receives it, and where it runs.
The settings file is only read, never written; when there is none, the defaults are used.
It is the file the vodavav window beside this program uses: beside that program (its path
cut at the first ".", then ".ini") when that file or that folder can be written; otherwise
vodavav/vodavav.ini in the user's settings folder ($XDG_CONFIG_HOME, by default ~/.config, on
Linux; %APPDATA% on Windows).
Every message starts with "vodavav-launch:".

Exit status: 0 when the emulator was started (or the command line printed); 1 when it could not
be (a missing ROM file, no emulator path, a failed start); 2 for a wrong command line.
)";

// Filled in by parse; the flags are independent of each other, and an empty settingsFile means the
// default settings location is used.
struct Arguments {
    std::optional<std::string> settingsFile;
    std::string rom;
    bool dryRun = false;
    bool settingsPath = false;
    bool version = false;
    bool help = false;
};

// Returns 2 so that parse can hand its result straight back as the program's exit status.
int usageError(std::string_view what) {
    std::cerr << kProgram << ": " << what << "\nTry '" << kProgram << " --help'.\n";
    return 2;
}

// Returns the exit status of a wrong command line, or none.
std::optional<int> parse(const std::vector<std::string>& argv, Arguments& args) {
    const std::size_t argc = argv.size();
    bool optionsEnded = false;
    bool haveRom = false;
    // Starts at 1 to skip the program's own name; options may come before or after the ROM, and
    // after "--" every word counts as the ROM, so "-- -x.nes" gives the ROM "-x.nes".
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            args.help = true;
        } else if (!optionsEnded && arg == "--dry-run") {
            args.dryRun = true;
        } else if (!optionsEnded && arg == "--settings-path") {
            args.settingsPath = true;
        } else if (!optionsEnded && arg == "--version") {
            args.version = true;
        } else if (!optionsEnded && arg == "--settings") {
            // When "--settings" is the last word, the file name is missing; otherwise the next
            // word is taken as the file name, even one starting with "-".
            if (++i == argc) {
                return usageError("--settings needs a file name");
            }
            args.settingsFile = argv[i];
        } else if (!optionsEnded && arg.starts_with("--settings=")) {
            // "--settings=" with nothing after it gives an empty name, which is refused after the
            // loop.
            args.settingsFile = std::string(arg.substr(std::string_view("--settings=").size()));
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return usageError("unknown option " + std::string(arg));
        } else if (haveRom) {
            return usageError("only one ROM can be started");
        } else {
            args.rom = arg;
            haveRom = true;
        }
    }
    // Checked after the loop, so the order of the words does not matter; --help with a ROM is
    // allowed and simply prints the help.
    if ((args.settingsPath || args.version) && haveRom) {
        return usageError("no ROM is started with " +
                          std::string(args.version ? "--version" : "--settings-path"));
    }
    // --help, --version or --settings-path may stand alone; --dry-run or --settings without a ROM
    // may not.
    if (!args.help && !args.version && !args.settingsPath && !haveRom) {
        return usageError("no ROM given");
    }
    if (args.settingsFile && args.settingsFile->empty()) {
        return usageError("--settings needs a file name");
    }
    return std::nullopt;
}

// The file the vodavav program beside this one reads; its name ends as this one's does
// (vodavav.exe beside vodavav-launch.exe).
std::string defaultSettingsFile(vodavav::Platform& platform, const std::string& argv0) {
    // When the platform cannot tell this program's path, argv[0] is made absolute against the
    // current directory instead.
    std::string self = platform.programPath();
    if (self.empty()) {
        std::error_code ec;
        self = textOf(fs::absolute(pathOf(argv0), ec));
    }
    const fs::path own = pathOf(self);
    // The name of the window program is built from this one's extension, for example
    // "/opt/v/vodavav-launch" gives "/opt/v/vodavav" and "C:\v\vodavav-launch.exe" gives
    // "C:\v\vodavav.exe"; settingsLocation then picks the settings file that program would use.
    return vodavav::settingsLocation(
               textOf(own.parent_path() / ("vodavav" + textOf(own.extension()))))
        .file;
}

// Selects the list entry that stands for the ROM: under a single-system filter the entry is the
// name without its extension, and the launch puts the extension back in lower case, so an entry
// counts only when it leads back to this very file (two names may differ in letter case alone).
bool selectEntryFor(vodavav::Launcher& launcher, vodavav::Platform& platform,
                    const std::string& romPath, const std::string& name) {
    std::string shown = name;
    // A filter value below 1 shows entries by their full names, so the shown name is the file name
    // itself.
    const int k = launcher.options().value(vodavav::Id::cbFilter);
    if (k >= 1) {
        const std::optional<vodavav::SystemFilter> filter = vodavav::systemFilter(k);
        // A name the filter's mask does not match is not in the list; false makes run start the
        // ROM by its own path.
        if (!filter || !vodavav::matchesMask(name, filter->mask)) {
            return false;
        }
        // Drops cut characters from the end, for example a cut of 4 turns "Game.NES" into "Game".
        shown.resize(name.size() - filter->cut);
    }
    // Both this path and every selected ROM go through shortForm, so the two are compared in the
    // same form.
    const std::string wanted = platform.shortForm(romPath);
    const std::vector<std::string> entries = launcher.files().entries();
    // Several entries can show the same name, such as "Game.nes" and "Game.NES" under one filter,
    // so each equal entry is selected in turn until one leads back to this file.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] != shown) {
            continue;
        }
        launcher.files().select(static_cast<int>(i));
        if (platform.shortForm(*launcher.selectedRom()) == wanted) {
            return true;
        }
    }
    // Nothing that matched is left selected when false is returned.
    launcher.files().select(-1);
    return false;
}

int run(const Arguments& args, const std::string& argv0) {
    // Made here rather than in main, because only run needs it to start the emulator or list
    // directories.
    const std::unique_ptr<vodavav::Platform> platform = vodavav::makeSystemPlatform();

    std::error_code ec;
    // Normalised so that the parent path is the ROM's real directory, for example
    // "a/../roms/./x.nes" gives ".../roms/x.nes".
    const fs::path rom = fs::absolute(pathOf(args.rom), ec).lexically_normal();
    const fs::file_status romStatus = fs::status(rom, ec);
    if (romStatus.type() == fs::file_type::not_found) {
        std::cerr << kProgram << ": the ROM file " << args.rom << " does not exist.\n";
        return 1;
    }
    // Directories and other non-regular entries are refused; when the status could not be read,
    // the error's text is added.
    if (romStatus.type() != fs::file_type::regular) {
        std::cerr << kProgram << ": " << args.rom << " is not a ROM file"
                  << (ec ? ": " + ec.message() : std::string()) << ".\n";
        return 1;
    }

    // The window's start-up: a fresh state in the current directory, the stored settings with
    // their interlocks, the list prepared for the filter, the last ROM selected.
    const fs::path cwd = fs::current_path(ec);
    // The same order of steps as the window's start-up: a launcher in the current directory, then
    // the settings, then startRun.
    vodavav::Launcher launcher(textOf(cwd));
    // An explicit --settings file takes priority over the default location; ReadOnly keeps the
    // file unchanged.
    vodavav::Settings settings(args.settingsFile ? *args.settingsFile
                                                 : defaultSettingsFile(*platform, argv0),
                               vodavav::SettingsUse::ReadOnly);
    // A missing settings file only brings a warning, and the defaults apply.
    if (fs::status(pathOf(settings.fileName()), ec).type() == fs::file_type::not_found) {
        std::cerr << kProgram << ": the settings file " << settings.fileName()
                  << " was not found. The default settings are used.\n";
    }
    // The start-up's complaints are printed, but the launch still goes on.
    for (const std::string& error : vodavav::startRun(launcher, settings)) {
        std::cerr << kProgram << ": " << error << '\n';
    }

    // Then the user picks the ROM's directory and the ROM in it.
    const std::string directory = textOf(rom.parent_path());
    // A directory that cannot be listed ends the run with status 1.
    try {
        launcher.directoryChange(directory);
    } catch (const vodavav::DirectoryError& e) {
        std::cerr << kProgram << ": " << e.what() << ".\n";
        return 1;
    }
    // Holds either the command line to start or the message to print instead.
    std::variant<vodavav::CommandLine, std::string> prepared;
    // A selected entry launches exactly as the window does; with no entry, a missing emulator path
    // gives the same message the launcher uses, and otherwise the line is built from the ROM's own
    // path.
    if (selectEntryFor(launcher, *platform, textOf(rom), textOf(rom.filename()))) {
        prepared = launcher.preparedLaunch(*platform);
    } else if (launcher.emuPath().empty()) {
        prepared = std::string(vodavav::kNoEmulatorMessage);
    } else {
        prepared = vodavav::launchCommandLine(*platform, launcher.options(), launcher.emuPath(),
                                              textOf(rom), platform->shortForm(textOf(rom)));
    }

    // Any message is a failure to prepare the launch, so the exit status is 1.
    if (const std::string* message = std::get_if<std::string>(&prepared)) {
        std::cerr << kProgram << ": " << *message << '\n';
        return 1;
    }
    const vodavav::CommandLine& line = std::get<vodavav::CommandLine>(prepared);
    // A dry run prints the line and starts nothing, still with status 0.
    if (args.dryRun) {
        std::cout << line.text << '\n';
        return 0;
    }
    // The emulator runs in the ROM's directory.
    const vodavav::StartResult result = platform->start(line, directory);
    if (!result.started) {
        // The failure text names the first argument, the program that was to be started.
        std::cerr << kProgram << ": "
                  << vodavav::startFailureText(line.arguments.front(), directory, result) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

// The command line is parsed before anything else, so a wrong one returns 2 before any platform or
// settings work.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments = vodavav::programArguments(argc, argv);
    Arguments args;
    if (const std::optional<int> status = parse(arguments, args)) {
        return *status;
    }
    // --help takes priority over --version and --settings-path.
    if (args.help) {
        std::cout << kUsage;
        return 0;
    }
    if (args.version) {
        std::cout << kProgram << ' ' << VODAVAV_VERSION << '\n';
        return 0;
    }
    // An empty argument list leaves argv0 empty.
    const std::string argv0 = arguments.empty() ? std::string() : arguments.front();
    // Any exception from the settings, the platform or the launch ends with status 1 and its text.
    try {
        // Prints the file name without reading the file or checking the ROM.
        if (args.settingsPath) {
            const std::unique_ptr<vodavav::Platform> platform = vodavav::makeSystemPlatform();
            std::cout << (args.settingsFile ? *args.settingsFile
                                            : defaultSettingsFile(*platform, argv0))
                      << '\n';
            return 0;
        }
        return run(args, argv0);
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << '\n';
        return 1;
    }
}
