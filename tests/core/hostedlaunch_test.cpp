/*
 * Tests the command lines and messages for emulators run inside a host program. dosBoxCommandLine
 * turns a DosBoxLaunch and an OptionSet into either a CommandLine for DOSBox or a message string
 * that explains why no launch is possible. wineCommandLine wraps a Windows command line for Wine.
 * The texts for a missing host program or an unreachable ROM are pinned word for word.
 */
#include "hostedlaunch.h"
#include "optionset.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace vodavav {
namespace {

using Texts = std::vector<std::string>;

// A launch whose ROM folder and emulator folder differ and both hold blanks, so both mounts and
// their quoting are exercised.
DosBoxLaunch apart() {
    return {"/usr/bin/dosbox", "/home/jo/My Roms", "SONICT~1.SMS", "/opt/vemox 1.2", "VEMOX.EXE"};
}

// With default options the switches are only "-noenter". The ROM folder is mounted as D: and the
// emulator folder as E:, after any earlier mounts of those letters are removed. Every command but
// the run line is prefixed "@" and sends its output to nul.
TEST(DosBoxCommandLine, MountsBothFoldersAndRunsTheDosCommandLine) {
    const OptionSet options;
    const CommandLine line = std::get<CommandLine>(dosBoxCommandLine(apart(), options));
    EXPECT_EQ(line.arguments,
              (Texts{"/usr/bin/dosbox", "-c", "@z:", "-c", "@mount -u d > nul", "-c",
                     "@mount -u e > nul", "-c", "@mount d \"/home/jo/My Roms\" > nul", "-c",
                     "@mount e \"/opt/vemox 1.2\" > nul", "-c", "@D:", "-c",
                     "E:\\VEMOX.EXE D:\\SONICT~1.SMS -noenter", "-c", "@exit"}));
    // text is the DOS command line followed by the drive-to-folder mapping for the reader.
    EXPECT_EQ(line.text, "E:\\VEMOX.EXE D:\\SONICT~1.SMS -noenter (runs in DOSBox; D: is "
                         "/home/jo/My Roms, E: is /opt/vemox 1.2)");
}

// Equal folders are mounted once as D:, and the emulator runs from D:. A nonzero resolution mode
// adds a "-res" switch before "-noenter".
TEST(DosBoxCommandLine, OneFolderIsOneDrive) {
    DosBoxLaunch launch = apart();
    launch.emulatorFolder = launch.romFolder;
    OptionSet options;
    options.setValue(Id::cbResMode, 2);
    const CommandLine line = std::get<CommandLine>(dosBoxCommandLine(launch, options));
    EXPECT_EQ(line.arguments,
              (Texts{"/usr/bin/dosbox", "-c", "@z:", "-c", "@mount -u d > nul", "-c",
                     "@mount d \"/home/jo/My Roms\" > nul", "-c", "@D:", "-c",
                     "D:\\VEMOX.EXE D:\\SONICT~1.SMS -res 2 -noenter", "-c", "@exit"}));
    EXPECT_EQ(
        line.text,
        "D:\\VEMOX.EXE D:\\SONICT~1.SMS -res 2 -noenter (runs in DOSBox; D: is /home/jo/My Roms)");
}

// DOSBox reads its commands as a batch file's lines, where "%" starts a variable: doubled, the
// emulator and MOUNT get one.
TEST(DosBoxCommandLine, PercentSignsArriveSingle) {
    // With two drives, argument 8 is the mount of D: and argument 14 is the run line.
    DosBoxLaunch launch = apart();
    launch.romFolder = "/roms/100% sure";
    launch.romName = "100%.SMS";
    const CommandLine line = std::get<CommandLine>(dosBoxCommandLine(launch, OptionSet()));
    EXPECT_EQ(line.arguments.at(8), "@mount d \"/roms/100%% sure\" > nul");
    EXPECT_EQ(line.arguments.at(14), "E:\\VEMOX.EXE D:\\100%%.SMS -noenter");
    // The readable text keeps single "%" signs; only the arguments handed to DOSBox double them.
    EXPECT_EQ(line.text, "E:\\VEMOX.EXE D:\\100%.SMS -noenter (runs in DOSBox; D: is /roms/100% "
                         "sure, E: is /opt/vemox 1.2)");
}

// Each folder path holds a character the mount command cannot take, or is empty. It is refused
// with the same message whether it is the ROM folder or the emulator folder.
TEST(DosBoxCommandLine, FoldersMountCannotTakeGetAMessage) {
    for (const char* folder :
         {"/roms/say \"hi\"", "/roms/a<b", "/roms/a>b", "/roms/a|b", "/roms/new\nline", ""}) {
        for (const bool isRomFolder : {true, false}) {
            DosBoxLaunch launch = apart();
            (isRomFolder ? launch.romFolder : launch.emulatorFolder) = folder;
            const auto result = dosBoxCommandLine(launch, OptionSet());
            ASSERT_TRUE(std::holds_alternative<std::string>(result)) << folder;
            EXPECT_EQ(std::get<std::string>(result),
                      "DOSBox cannot mount the folder " + std::string(folder) +
                          ": its path holds a quote, \"<\", \">\", \"|\" or a control character. "
                          "Move the files to a folder without them and launch again.");
        }
    }
}

// DOS hands a program 126 characters after its name; a longer line is refused, never cut.
TEST(DosBoxCommandLine, ACommandTailBeyondDosLimitGetsAMessage) {
    // The options are chosen so the run line after the program name comes to exactly 126
    // characters, counting the blank after the name. That line must still be built.
    OptionSet options;
    for (const Id id : {Id::chSpriteCollision, Id::chLCDPersistence, Id::chSpeaker, Id::chJapanese,
                        Id::ch3D, Id::ch3Dto2D}) {
        options.setChecked(id, true);
    }
    for (const Id id :
         {Id::chVESADetection, Id::chVideoCache, Id::chMMX, Id::chPentium, Id::chSound}) {
        options.setChecked(id, false);
    }
    options.setValue(Id::cbResMode, 5);
    options.setValue(Id::rgVideoMode, 2);
    options.setValue(Id::rgEmuMode, 5);
    const auto fits = dosBoxCommandLine(apart(), options);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(fits));
    const std::string& dos = std::get<CommandLine>(fits).arguments.at(14);
    // The run-line length minus "E:\VEMOX.EXE" is the tail DOS hands the program.
    EXPECT_EQ(dos.size() - std::string("E:\\VEMOX.EXE").size(), 126u) << dos;

    // Turning on vsync and off 3D brings the tail to 129 characters, which is refused with a
    // message, never cut.
    options.setValue(Id::rgVsync, 1);
    options.setChecked(Id::ch3D, false);
    const auto result = dosBoxCommandLine(apart(), options);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result),
              "The command line for E:\\VEMOX.EXE is 129 characters long after the program's "
              "name, and DOS hands a program at most 126. Turn off some options (each adds a "
              "switch) and launch again.");
}

// The Wine program is put in front of the unchanged Windows arguments, and text gets " (runs in
// Wine)" appended.
TEST(WineCommandLine, StartsTheWindowsLineThroughWine) {
    const CommandLine windows{{"Z:\\opt\\vemox\\VEMOX.EXE", "Z:\\roms\\SONI~AQK.SMS", "-noenter"},
                              "Z:\\opt\\vemox\\VEMOX.EXE Z:\\roms\\SONI~AQK.SMS -noenter"};
    const CommandLine line = wineCommandLine("/usr/bin/wine", windows);
    EXPECT_EQ(line.arguments, (Texts{"/usr/bin/wine", "Z:\\opt\\vemox\\VEMOX.EXE",
                                     "Z:\\roms\\SONI~AQK.SMS", "-noenter"}));
    EXPECT_EQ(line.text,
              "Z:\\opt\\vemox\\VEMOX.EXE Z:\\roms\\SONI~AQK.SMS -noenter (runs in Wine)");
}

TEST(HostedLaunchTexts, SayWhatIsMissingAndHowToGetIt) {
    EXPECT_EQ(dosBoxMissingText("/opt/vemox/VEMOX.EXE", false),
              "/opt/vemox/VEMOX.EXE is a DOS program, which runs in DOSBox, and DOSBox was not "
              "found. Install it (on Debian or Ubuntu: sudo apt-get install dosbox) and launch "
              "again.");
    // With the flag true, the text gives the search beside the emulator, on PATH and in install
    // folders, and names DOSBox.exe.
    EXPECT_EQ(dosBoxMissingText("C:\\VEMOX\\VEMOX.EXE", true),
              "C:\\VEMOX\\VEMOX.EXE is a DOS program, which runs in DOSBox, and no DOSBox was "
              "found beside it, on PATH or in the usual install folders. Install DOSBox (from "
              "www.dosbox.com) or put DOSBox.exe beside the emulator, and launch again.");
    EXPECT_EQ(wineMissingText("/opt/vemox/vemox.exe"),
              "/opt/vemox/vemox.exe is a Windows program, which runs through Wine, and Wine was "
              "not found. Install it (on Debian or Ubuntu: sudo apt-get install wine) and launch "
              "again.");
    EXPECT_EQ(unreachableFromDosText("/roms/a:b.sms"),
              "DOS cannot reach /roms/a:b.sms: DOSBox gives its name no form that a DOS program "
              "can open. Rename the file (letters, digits and \"_\" are safe) and launch again.");
}

} // namespace
} // namespace vodavav
