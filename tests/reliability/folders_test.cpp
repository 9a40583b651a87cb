// Folders that vanish or refuse entry, emulators that cannot be started, and many launches in a
// row: an error the user is told of, never a crash, the lists always consistent, and nothing
// left behind.

#include "launcher.h"
#include "lifecycle.h"
#include "settings.h"
#include "systemplatform.h"
#include "tally.h"
#include "tempdir.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>

namespace vodavav::reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TempDir;

// Collects every message and error the launcher shows, each tagged "message: " or "error: " and
// ended by a newline, so a test can compare the whole output with one string.
class RecordedMessages : public Messages {
public:
    void message(const std::string& text) override { shown += "message: " + text + "\n"; }
    void error(const std::string& text) override { shown += "error: " + text + "\n"; }
    std::string shown;
};

// What is wrong with the browser's state; empty when the list, its count, its selection and
// lastFilter agree.
std::string inconsistency(const Launcher& l) {
    // Each problem found adds a clause ending in "; ", so an empty result means every check
    // passed.
    std::string out;
    const int k = l.options().value(Id::cbFilter);
    // The count label and lastFilter are checked only for filters 0 to 5; for any other cbFilter
    // value only the selection bound is tested.
    if (k >= 0 && k <= 5) {
        if (l.countLabel() != "Number of Roms: " + std::to_string(l.files().size())) {
            out += "count label " + l.countLabel() + " for " + std::to_string(l.files().size()) +
                   " entries; ";
        }
        if (l.lastFilter() != k) {
            out += "lastFilter " + std::to_string(l.lastFilter()) + " under filter " +
                   std::to_string(k) + "; ";
        }
    }
    // A selection equal to size() already points past the last entry; a negative selection passes
    // this check.
    if (l.files().selected() >= static_cast<int>(l.files().size())) {
        out += "selection beyond the list; ";
    }
    return out;
}

// Picks filter k as the user does; returns the error the refresh met, empty when none.
std::string chooseFilter(Launcher& l, int k) {
    // The value is set before the refresh so that filterRefresh reads the new choice, as it would
    // after a pick by the user.
    l.options().setValue(Id::cbFilter, k);
    try {
        l.filterRefresh();
    } catch (const DirectoryError& e) {
        return e.what();
    }
    return {};
}

// Launches with the start probe as the emulator, its log at log; what the user was shown.
std::string launch(const Launcher& l, Platform& platform, const std::string& log,
                   LaunchResult* result = nullptr) {
    ::setenv("START_PROBE_LOG", log.c_str(), 1);
    RecordedMessages messages;
    // START_PROBE_LOG is set only around the click, so the probe started as the emulator knows
    // where to write its record and later launches never write to an earlier log.
    const LaunchResult r = l.btnLAUNCHClick(platform, messages);
    ::unsetenv("START_PROBE_LOG");
    // result may be null when a caller needs only the text shown to the user.
    if (result != nullptr) {
        *result = r;
    }
    return messages.shown;
}

TEST(Folders, RemovedWhileShownThenAFilterChangeAndALaunch) {
    TempDir root;
    const std::string shown = root.dir("shown");
    root.file("shown/ALEXKIDD.SMS");
    root.file("shown/COLUMNS.GG");
    const std::string other = root.dir("other");
    root.file("other/SONIC.SMS");
    const std::unique_ptr<Platform> platform = makeSystemPlatform();
    Launcher l(shown);
    l.setEmuPath(START_PROBE);
    ASSERT_EQ(chooseFilter(l, 0), "");
    l.files().select(0);

    // The directory disappears after it was listed and an entry selected, so the launcher still
    // holds a stale list.
    fs::remove_all(shown);
    count(Count::Fault);
    // The entry is still shown and selected: the start fails and says that the directory, not
    // the emulator, is what is missing.
    EXPECT_EQ(launch(l, *platform, root / "log1"),
              "error: Unable to start " + l.emuPath() + ": its working directory " + shown +
                  " cannot be entered: No such file or directory. Choose another directory.\n");
    // Changing the filter rereads the missing directory, which raises a DirectoryError, returned
    // here as its text.
    EXPECT_EQ(chooseFilter(l, 1),
              "Unable to enter the directory " + shown + ": No such file or directory");
    EXPECT_EQ(inconsistency(l), "");
    // The failed refresh leaves an empty list rather than the stale entries, which is why the next
    // launch finds nothing selected.
    EXPECT_EQ(l.files().size(), 0U);
    EXPECT_EQ(launch(l, *platform, root / "log2"), "message: Please select a ROM to launch !!!\n");
    // Going back to filter 0 fails too, because the directory is still gone.
    EXPECT_NE(chooseFilter(l, 0), "");
    EXPECT_EQ(inconsistency(l), "");

    // Another directory is entered as if nothing had happened.
    l.directoryChange(other);
    // Under filter 0 the entry keeps its whole name, extension included.
    ASSERT_EQ(l.files().entries(), std::vector<std::string>{"SONIC.SMS"});
    l.files().select(0);
    LaunchResult result;
    // Empty output means the launcher showed nothing at all, and the start went through.
    EXPECT_EQ(launch(l, *platform, root / "log3", &result), "");
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(waitForFile(root / "log3"));
}

TEST(Folders, WithoutPermissionAnErrorAndConsistentLists) {
    struct Case {
        const char* name;
        fs::perms mode;
        // enters says whether directoryChange must succeed, which decides the branch below that is
        // expected to run.
        bool enters;         // the directory can be listed
        std::string failure; // the reason entering it, or else starting in it, fails
    };
    // With 0444 the names can be read but the directory cannot become a working directory, so
    // listing succeeds and only the start fails; with 0111 or none, directoryChange itself fails.
    const Case cases[] = {
        {"no permission at all", fs::perms::none, false, "Permission denied"},
        {"names readable, not enterable", fs::perms(0444), true, "Permission denied"},
        {"enterable, names not readable", fs::perms(0111), false, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        count(Count::HostileInput);
        TempDir root;
        const std::string start = root.dir("start");
        root.file("start/ALEXKIDD.SMS");
        const std::string locked = root.dir("locked");
        root.file("locked/SONIC.SMS");
        root.file("locked/COLUMNS.GG");
        fs::permissions(locked, c.mode);

        // asNobody runs the body as the user nobody, for whom the permission bits apply; it gives
        // no value when that cannot be done, and the case is then skipped.
        const std::optional<std::string> failure = asNobody([&] {
            const std::unique_ptr<Platform> platform = makeSystemPlatform();
            std::string out;
            Launcher l(start);
            l.setEmuPath(START_PROBE);
            // Filter 1 lists names with the extension cut, so the expected entries are "SONIC" and
            // "ALEXKIDD".
            chooseFilter(l, 1);
            l.files().select(0);
            try {
                l.directoryChange(locked);
                if (!c.enters) {
                    out += "entered; ";
                }
                // Of the two files in the locked directory only SONIC.SMS is listed under filter
                // 1, so exactly one entry must appear.
                if (l.files().size() != 1 || l.files().entry(0) != "SONIC") {
                    out += "the names were not listed; ";
                }
                l.files().select(0);
                // The start is expected to fail, so no probe record is read and the log goes to
                // /dev/null.
                const std::string shown = launch(l, *platform, "/dev/null");
                if (shown != "error: Unable to start " + l.emuPath() + ": its working directory " +
                                 locked + " cannot be entered: " + c.failure +
                                 ". Choose another directory.\n") {
                    out += "the start gave: " + shown;
                }
            } catch (const DirectoryError& e) {
                if (c.enters) {
                    out += "not entered; ";
                }
                if (e.what() != "Unable to enter the directory " + locked + ": " + c.failure) {
                    out += "error "s + e.what() + "; ";
                }
                // Nothing changed: still in the start directory, its entry still selected.
                if (l.romDirectory() != start || l.files().selected() != 0 ||
                    l.files().entries() != std::vector<std::string>{"ALEXKIDD"}) {
                    out += "the failed change moved the launcher; ";
                }
            }
            // The consistency report is appended whichever branch ran.
            return out + inconsistency(l);
        });
        if (!failure) {
            GTEST_SKIP() << "running as root and cannot become the user nobody, so a directory "
                            "without permission would prove nothing";
        }
        EXPECT_EQ(*failure, "");
    }
}

std::string vanishedMountPoint(const TempDir& root) {
    const std::string drive = root.dir("drive");
    // A 1 MiB tmpfs is mounted on drive; this needs privileges, and the caller runs it only inside
    // a mount namespace of its own, so the host does not see it.
    if (::mount("tmpfs", drive.c_str(), "tmpfs", 0, "size=1m") != 0) {
        // The "skip: " prefix lets the caller skip the test rather than fail it.
        return "skip: cannot mount a tmpfs: "s + std::strerror(errno);
    }
    writeFile(drive + "/ALEXKIDD.SMS", "");
    writeFile(drive + "/SONIC.SMS", "");
    const std::unique_ptr<Platform> platform = makeSystemPlatform();
    std::string out;
    Launcher l(drive);
    l.setEmuPath(START_PROBE);
    chooseFilter(l, 1);
    // The second of two entries is selected, so a stale selection would point past the end once
    // the list empties.
    l.files().select(1);
    if (l.files().size() != 2) {
        out += "the drive was not listed; ";
    }
    // Pulled out: the mount point is an empty directory again, then is removed too.
    ::umount2(drive.c_str(), MNT_DETACH);
    // Refreshing the bare mount point must succeed and list nothing.
    if (const std::string error = chooseFilter(l, 0); !error.empty() || l.files().size() != 0) {
        out += "the bare mount point gave: " + error + "; ";
    }
    out += inconsistency(l);
    // Once the empty directory is removed too, the next refresh must fail with the "No such file
    // or directory" text.
    fs::remove(drive);
    const std::string error = chooseFilter(l, 1);
    if (error != "Unable to enter the directory " + drive + ": No such file or directory") {
        out += "the vanished mount point gave: " + error + "; ";
    }
    out += inconsistency(l);
    // With an empty list the launch must ask for a ROM instead of starting anything.
    const std::string shown = launch(l, *platform, "/dev/null");
    if (shown != "message: Please select a ROM to launch !!!\n") {
        out += "the launch gave: " + shown;
    }
    return out;
}

TEST(Folders, DriveWhoseMountPointIsGone) {
    TempDir root;
    const std::optional<std::string> failure =
        inOwnMountNamespace([&] { return vanishedMountPoint(root); });
    if (!failure) {
        GTEST_SKIP() << "a drive to pull out needs a tmpfs mounted by root in a mount namespace "
                        "of its own; this process cannot have one";
    }
    if (failure->starts_with("skip: ")) {
        GTEST_SKIP() << *failure;
    }
    // The fault is counted only after both skip checks, so it is counted only when the scenario
    // really ran.
    count(Count::Fault);
    EXPECT_EQ(*failure, "");
}

TEST(EmulatorPath, ThatCannotBeStartedIsReportedAndTheLauncherGoesOn) {
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> make; // returns the emulator path
        // The errno whose strerror text the reported error must end with.
        int error;
    };
    // Wraps a file content in a maker that writes it as vemox with mode 0755.
    const auto executable = [](std::string content) {
        return [content](const TempDir& dir) {
            const std::string path = dir.file("vemox", content);
            fs::permissions(path, fs::perms(0755));
            return path;
        };
    };
    const Case cases[] = {
        {"a directory", [](const TempDir& dir) { return dir.dir("vemox"); }, EACCES},
        {"a file without the execute bit",
         [](const TempDir& dir) {
             // The file is never marked executable, so the start fails on permission whatever the
             // content.
             return dir.file("vemox", "\x7f"
                                      "ELF");
         },
         EACCES},
        {"a script without an interpreter line", executable("echo started\n"), ENOEXEC},
        {"an empty executable file", executable(""), ENOEXEC},
        {"a script whose interpreter is missing", executable("#!/nonexistent/sh\n"), ENOENT},
        {"a path that does not exist", [](const TempDir& dir) { return dir / "nowhere"; }, ENOENT},
        {"a dangling link",
         [](const TempDir& dir) {
             // The link itself exists but its target does not, so following it fails with ENOENT.
             fs::create_symlink(dir / "nowhere", dir / "vemox");
             return dir / "vemox";
         },
         ENOENT},
        {"a bare name found nowhere on PATH", [](const TempDir&) { return "vemox-found-nowhere"s; },
         ENOENT},
        // Cut at the NUL, the path would start another program than the one stored.
        {"a path holding a NUL byte", [](const TempDir&) { return START_PROBE + "\0.old"s; },
         EINVAL},
    };
    const std::unique_ptr<Platform> platform = makeSystemPlatform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        count(Count::HostileInput);
        TempDir dir;
        dir.file("SONIC.SMS");
        Launcher l(dir.path());
        // "Exit on Launch" is checked so that each case proves a failed start never requests an
        // exit, while the probe start later must request one.
        l.options().setChecked(Id::chExit, true);
        l.files().select(0);
        l.setEmuPath(c.make(dir));
        LaunchResult result;
        EXPECT_EQ(launch(l, *platform, dir / "log", &result),
                  "error: Unable to start " + l.emuPath() + ": " + std::strerror(c.error) + "\n");
        // A launch that did not happen does not end the launcher, whatever "Exit on Launch".
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.exitRequested);
        // No log file means nothing was started.
        EXPECT_FALSE(fs::exists(dir / "log"));

        // The same launcher is then given a working emulator, to show the failure left it usable.
        l.setEmuPath(START_PROBE);
        EXPECT_EQ(launch(l, *platform, dir / "log", &result), "");
        EXPECT_TRUE(result.started && result.exitRequested);
        EXPECT_TRUE(waitForFile(dir / "log"));
    }
}

// A ROM directory read from a hostile settings file may hold a NUL byte; cut there, it would
// list and start another directory's files.
TEST(EmulatorPath, RomDirectoryHoldingANulByteIsNeverEntered) {
    count(Count::HostileInput);
    TempDir dir;
    const std::string roms = dir.dir("roms");
    dir.file("roms/SONIC.SMS");
    // The "s" literal keeps the NUL byte inside the string instead of ending it there.
    const std::string stored = roms + "\0/elsewhere"s;
    writeFile(dir / "vodavav.ini", "[DezovESettings]\nRomDirectory=" + stored +
                                       "\nVemoxPath=" + START_PROBE + "\nLastrom=0\n");
    const std::unique_ptr<Platform> platform = makeSystemPlatform();
    Launcher l(dir.path());
    Settings settings(dir / "vodavav.ini");
    // startRun returns the errors met while starting; exactly one, for the ROM directory, is
    // expected.
    const std::vector<std::string> errors = startRun(l, settings);
    ASSERT_EQ(errors.size(), 1U);
    // The error shows the NUL byte written as \0, and the message continues after "Invalid
    // argument. ".
    EXPECT_TRUE(errors[0].starts_with("Unable to enter the directory " + roms +
                                      "\\0/elsewhere: Invalid argument. "))
        << errors[0];
    // The launcher stays in the directory it was constructed with, and neither roms nor the path
    // cut at the NUL is entered.
    EXPECT_EQ(l.romDirectory(), dir.path());
    EXPECT_EQ(l.files().size(), 0U);
    LaunchResult result;
    EXPECT_EQ(launch(l, *platform, dir / "log", &result),
              "message: Please select a ROM to launch !!!\n");
    EXPECT_FALSE(result.started);
}

TEST(Launches, TwoHundredInARowLeaveNoZombieAndNoDescriptor) {
    TempDir dir;
    dir.file("SONIC.SMS");
    const std::unique_ptr<Platform> platform = makeSystemPlatform();
    Launcher l(dir.path());
    l.setEmuPath(START_PROBE);
    l.files().select(0);
    const std::string logs = dir.dir("logs");
    // Descriptors are counted before any launch and compared after all probes have finished, so a
    // descriptor left open by any launch changes the count.
    const int descriptors = openDescriptorCount();
    for (int i = 0; i < 200; ++i) {
        LaunchResult result;
        ASSERT_EQ(launch(l, *platform, logs + "/" + std::to_string(i), &result), "");
        ASSERT_TRUE(result.started);
    }
    // Every one of them ran to its end.
    for (int i = 0; i < 200; ++i) {
        // Waiting for each log first means every child has ended before zombies are looked for.
        ASSERT_TRUE(waitForFile(logs + "/" + std::to_string(i)));
    }
    // An empty list means the launcher reaped every one of the 200 children.
    EXPECT_EQ(zombieChildren(), std::vector<int>{});
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

} // namespace
} // namespace vodavav::reliability
