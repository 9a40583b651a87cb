// The file list on what only a POSIX system has: the separator "/", symbolic links, FIFOs,
// names that are not UTF-8 or differ only in letter case, directories without permission.
#include "filelist.h"
#include "filter.h"
#include "launcher.h"
#include "romfilter.h"
#include "tempdir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vodavav {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test::asNobody;
using test::chooseFilter;
using test::TempDir;

// joinPath adds "/" only when the directory does not end in one, so the root gives "/GAME.SMS",
// and blanks pass through unquoted.
TEST(RomList, JoinPathUsesOneSeparator) {
    struct Row {
        const char* dir;
        const char* name;
        const char* path;
    };
    const Row rows[] = {
        {"/", "GAME.SMS", "/GAME.SMS"},
        {"/roms", "GAME.SMS", "/roms/GAME.SMS"},
        {"/roms/", "GAME.SMS", "/roms/GAME.SMS"},
        {"/my roms", "A B.gg", "/my roms/A B.gg"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(joinPath(r.dir, r.name), r.path);
    }
}

TEST(RomList, DirectoryEndingInSeparatorGivesOneSeparator) {
    TempDir dir;
    dir.file("ALEXKIDD.SMS");
    // The trailing "/" in the start directory must not be doubled in the path of the chosen ROM.
    Launcher l(dir.path() + "/");
    chooseFilter(l, 1);
    l.files().select(0);
    // With filter 1 the list shows names without their extension, and the path is rebuilt with
    // ".sms", here for the file "ALEXKIDD.SMS".
    EXPECT_EQ(l.selectedRom(), dir.path() + "/ALEXKIDD.sms");
}

TEST(RomList, MasksMatchIgnoringCaseAndEntriesSortIgnoringCase) {
    TempDir dir;
    // Extensions in mixed case must match; "sms", "GAME.SMSX" and "GAMESMS" must not.
    for (const char* name : {"game.SMS", "Game.Sms", "alpha.sms", "BETA.SMS", "zeta.GG",
                             "Mixed.sMs", "sms", "GAME.SMSX", "GAMESMS"}) {
        dir.file(name);
    }
    Launcher l(dir.path());
    chooseFilter(l, 0);
    // Filter 0 lists the ".sms" and ".gg" files whole; "Game.Sms" sorts before "game.SMS", which
    // are equal ignoring case.
    EXPECT_EQ(l.files().entries(),
              (Names{"alpha.sms", "BETA.SMS", "Game.Sms", "game.SMS", "Mixed.sMs", "zeta.GG"}));
    chooseFilter(l, 1);
    // Filter 1 keeps only the ".sms" files and drops their extensions.
    EXPECT_EQ(l.files().entries(), (Names{"alpha", "BETA", "Game", "game", "Mixed"}));
    l.files().select(3);
    // The entry "game" is the file "game.SMS", yet the path is built as "game.sms" from the shown
    // name.
    EXPECT_EQ(l.selectedRom(), dir / "game.sms");
}

TEST(RomList, ListsRegularFilesAndLinksToThemOnly) {
    TempDir dir;
    dir.file("REAL.SMS");
    // Left out: a hidden name, a directory and a link to one with a ROM extension, a dangling link
    // and a FIFO; only "REAL.SMS" and the link to a file stay.
    dir.file(".HIDDEN.SMS");
    dir.file("target.bin");
    dir.dir("FOLDER.SMS");
    dir.dir("folder");
    fs::create_symlink("target.bin", dir / "LINK.SMS");
    fs::create_symlink("folder", dir / "LDIR.SMS");
    fs::create_symlink("nowhere.bin", dir / "DEAD.SMS");
    ASSERT_EQ(::mkfifo((dir / "PIPE.SMS").c_str(), 0644), 0);

    Launcher l(dir.path());
    chooseFilter(l, 0);
    EXPECT_EQ(l.files().entries(), (Names{"LINK.SMS", "REAL.SMS"}));
    // The count covers only the listed entries.
    EXPECT_EQ(l.countLabel(), "Number of Roms: 2");
}

TEST(RomList, NameThatIsNotUtf8KeepsItsBytes) {
    TempDir dir;
    // Bytes that are not valid UTF-8 must survive listing and selection unchanged.
    const std::string name = "ROM\xff\xfe\x80.SMS";
    dir.file(name);
    Launcher l(dir.path());
    chooseFilter(l, 0);
    ASSERT_EQ(l.files().entries(), (Names{name}));
    l.files().select(0);
    EXPECT_EQ(l.selectedRom(), dir / name);
    chooseFilter(l, 1);
    ASSERT_EQ(l.files().entries(), (Names{"ROM\xff\xfe\x80"}));
    l.files().select(0);
    // Filter 1 strips ".SMS" and the path takes ".sms", while the other bytes stay as they were.
    EXPECT_EQ(l.selectedRom(), dir / "ROM\xff\xfe\x80.sms");
}

// Checks that a directory change into `target` fails with a DirectoryError naming it and
// leaves the launcher as it was. Returns what went wrong, empty when all held.
std::string failedChangeKeepsEverything(Launcher& l, const std::string& target,
                                        const std::string& reason) {
    // Everything the failed change must leave alone is recorded before the attempt.
    const std::string before = l.romDirectory();
    const Names entries = l.files().entries();
    const int selected = l.files().selected();
    const std::string count = l.countLabel();
    const int lastFilter = l.lastFilter();
    try {
        l.directoryChange(target);
        // Reaching this line means no exception was thrown, which is itself a failure.
        return "entering " + target + " did not fail";
    } catch (const DirectoryError& e) {
        if (e.directory() != target) {
            return "the error names " + e.directory();
        }
        // The message must hold both the directory and the system's reason text.
        if (std::string(e.what()).find(target) == std::string::npos ||
            std::string(e.what()).find(reason) == std::string::npos) {
            return std::string("the message does not say what happened: ") + e.what();
        }
    }
    // Both the launcher and its file list must still be on the old directory.
    if (l.romDirectory() != before || l.files().directory() != before) {
        return "the directory moved to " + l.files().directory();
    }
    if (l.files().entries() != entries || l.files().selected() != selected ||
        l.countLabel() != count || l.lastFilter() != lastFilter) {
        return "the list changed";
    }
    return {};
}

TEST(RomList, VanishedDirectoryIsReportedAndChangesNothing) {
    TempDir root;
    const std::string a = root.dir("a");
    root.file("a/ALEXKIDD.SMS");
    // Created and removed again, so that the path exists nowhere when it is entered.
    const std::string gone = root.dir("gone");
    fs::remove(gone);

    Launcher l(a);
    chooseFilter(l, 1);
    l.files().select(0);
    // "No such file or directory" is the system's text for a missing path.
    EXPECT_EQ(failedChangeKeepsEverything(l, gone, "No such file or directory"), "");
    EXPECT_EQ(l.selectedRom(), a + "/ALEXKIDD.sms");
}

TEST(RomList, DirectoryWithoutPermissionIsReportedAndChangesNothing) {
    TempDir root;
    const std::string a = root.dir("a");
    root.file("a/ALEXKIDD.SMS");
    const std::string locked = root.dir("locked");
    root.file("locked/SONIC.SMS");
    // With no permissions the directory cannot be entered except by root, hence the run as the
    // user nobody below.
    fs::permissions(locked, fs::perms::none);

    const std::optional<std::string> failure = asNobody([&] {
        Launcher l(a);
        chooseFilter(l, 1);
        l.files().select(0);
        return failedChangeKeepsEverything(l, locked, "Permission denied");
    });
    // No result means the body could not run as nobody, and the test is skipped rather than
    // passed.
    if (!failure) {
        GTEST_SKIP() << "running as root and cannot drop to the user nobody, so a directory "
                        "without permission cannot be shown to be refused";
    }
    EXPECT_EQ(*failure, "");
}

// Names that share long beginnings, differ only in letter case, are beginnings of each other or
// hold bytes above ASCII: the list's order must be lessIgnoringCase's however the read sorts.
TEST(FileListReading, ManyNamesSortAsLessIgnoringCase) {
    TempDir dir;
    // A fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 random(20240611u);
    // Letters of both cases, digits, punctuation and bytes above ASCII, from which every name is
    // drawn.
    const std::string letters = "aAbBzZ09 ._-(\xc3\xa9\xff";
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::string> beginnings;
    // Beginnings of up to 40 characters, each shared by many names, so comparisons run deep before
    // two names differ.
    for (const std::size_t length : {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 40}) {
        std::string b;
        for (std::size_t i = 0; i < length; ++i) {
            b += letters[pick(letters.size())];
        }
        beginnings.push_back(b);
    }
    std::set<std::string> made;
    std::string chain;
    // Sixty names, each the one before it plus a letter, every third letter an "A": names that
    // begin one another and differ in case.
    for (int i = 0; i < 60; ++i) {
        chain += i % 3 == 0 ? 'A' : 'a';
        made.insert(chain);
    }
    // Random names are added until 3000 distinct ones exist; the set drops duplicates.
    while (made.size() < 3000) {
        std::string name = beginnings[pick(beginnings.size())];
        for (std::size_t i = pick(6); i > 0; --i) {
            name += letters[pick(letters.size())];
        }
        // One name in four gets some of its lowercase letters raised to capitals.
        if (pick(4) == 0) {
            for (char& c : name) {
                c = c >= 'a' && c <= 'z' && pick(2) == 0 ? static_cast<char>(c - 'a' + 'A') : c;
            }
        }
        // Names starting with "." are hidden from the list, and names made only of dots and blanks
        // are not kept.
        if (!name.empty() && name.front() != '.' &&
            name.find_first_not_of(". ") != std::string::npos) {
            made.insert(name);
        }
    }
    for (const std::string& name : made) {
        dir.file(name);
    }
    Names expected(made.begin(), made.end());
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });

    FileList f;
    // The mask "*" lets every regular file in, so the whole read is compared.
    f.setMask("*");
    f.setDirectory(dir.path());
    ASSERT_EQ(f.entries(), expected);
    // fileName(i) must agree with entries() at each index.
    for (std::size_t i = 0; i < f.size(); ++i) {
        ASSERT_EQ(f.fileName(i), expected[i]);
    }
}

// The directory list takes the subdirectories from the file list's read: every one that does
// not start with ".", links to directories among them, whatever the mask.
TEST(FileListReading, KeepsTheVisibleSubdirectoriesWhateverTheMask) {
    TempDir dir;
    // "c.sms" is a directory despite its ROM extension, and ".hidden" must not be listed.
    for (const char* name : {"b", "A", "c.sms", ".hidden", "Zeta"}) {
        dir.dir(name);
    }
    dir.file("GAME.SMS");
    fs::create_directory_symlink("b", dir / "ldir");
    fs::create_symlink("GAME.SMS", dir / "lfile");
    fs::create_symlink("nowhere", dir / "dead");
    // The expected list: the hidden directory left out, the link to a directory kept, links to a
    // file or to nothing left out, all sorted ignoring case.
    const Names subdirectories{"A", "b", "c.sms", "ldir", "Zeta"};
    // The masks are kAllRomsMask, the empty mask, "*" and one that matches no directory.
    for (const char* mask : {kAllRomsMask.data(), "", "*", "*.gg"}) {
        FileList f;
        f.setMask(mask);
        f.setDirectory(dir.path());
        Names shown;
        for (std::size_t i = 0; i < f.subdirectoryCount(); ++i) {
            shown.emplace_back(f.subdirectory(i));
        }
        EXPECT_EQ(shown, subdirectories) << "mask " << mask;
    }
}

} // namespace
} // namespace vodavav
