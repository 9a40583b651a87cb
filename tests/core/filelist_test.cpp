/*
 * Tests how a Launcher lists a ROM directory through its FileList: a filter index stored under
 * Id::cbFilter picks a mask from kSystemFilters, and filterRefresh reads the directory and cuts
 * the extension off each name when one system is chosen. They check that the entries, the count
 * label and the mask stay consistent across filter changes, directory changes and failed reads.
 * They check that each reading clears the selection and that a path built from a cut entry gets
 * the system's lowercase extension back. The FileListReading tests drive FileList directly:
 * skipped rereads for an equal mask text, subdirectories after failed reads, and read-aheads that
 * stand in for exactly one later read.
 */
#include "filelist.h"
#include "filter.h"
#include "launcher.h"
#include "romfilter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vodavav {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test::chooseFilter;
using test::TempDir;

// The folder holds one .SMS file, one .GG file and a .TXT file. Filter 0 lists the two ROM names
// whole, filters 1 and 2 each show their one match without its extension, and filters 3 to 5 match
// nothing. Each row also checks the mask against kSystemFilters at the same index.
TEST(RomList, EveryFilterOnTheThreeFiles) {
    TempDir dir;
    dir.file("ALEXKIDD.SMS");
    dir.file("COLUMNS.GG");
    dir.file("README.TXT");
    struct Row {
        int filter;
        Names entries;
        const char* count;
        const char* firstRom; // selectedRom of entry 0, inside the directory
    };
    const Row rows[] = {
        {0, {"ALEXKIDD.SMS", "COLUMNS.GG"}, "Number of Roms: 2", "ALEXKIDD.SMS"},
        {1, {"ALEXKIDD"}, "Number of Roms: 1", "ALEXKIDD.sms"},
        {2, {"COLUMNS"}, "Number of Roms: 1", "COLUMNS.gg"},
        {3, {}, "Number of Roms: 0", nullptr},
        {4, {}, "Number of Roms: 0", nullptr},
        {5, {}, "Number of Roms: 0", nullptr},
    };
    for (const Row& r : rows) {
        // A fresh launcher per row, so no row sees the filter or reading left by the one before.
        Launcher l(dir.path());
        chooseFilter(l, r.filter);
        EXPECT_EQ(l.files().entries(), r.entries) << "filter " << r.filter;
        EXPECT_EQ(l.countLabel(), r.count) << "filter " << r.filter;
        EXPECT_EQ(l.lastFilter(), r.filter);
        EXPECT_EQ(l.files().mask(), kSystemFilters[static_cast<std::size_t>(r.filter)].mask);
        EXPECT_EQ(l.selectedRom(), std::nullopt) << "a reading leaves nothing selected";
        // On the empty lists of filters 3 to 5, selecting entry 0 falls outside the list and
        // leaves nothing selected.
        l.files().select(0);
        if (r.firstRom == nullptr) {
            EXPECT_EQ(l.selectedRom(), std::nullopt) << "filter " << r.filter;
        } else {
            // Under filter 1 the entry "ALEXKIDD" gives dir/ALEXKIDD.sms: the shown text plus the
            // filter's lowercase extension, not the on-disk "SMS".
            EXPECT_EQ(l.selectedRom(), dir / r.firstRom) << "filter " << r.filter;
        }
    }
}

// Every ordered pair of filters, a pair of equal filters included, must end with the list that the
// second filter alone gives. A cut name is never cut again, and the .TXT file never shows.
TEST(RomList, AnyFilterAfterAnyOtherShowsTheNamesCutOnce) {
    TempDir dir;
    for (const char* name : {"ALEXKIDD.SMS", "COLUMNS.GG", "CHAMP.SG", "MUSIC.SC", "ZAXXON.ROM",
                             "README.TXT", "SONIC.GG"}) {
        dir.file(name);
    }
    const Names shown[] = {
        {"ALEXKIDD.SMS", "CHAMP.SG", "COLUMNS.GG", "MUSIC.SC", "SONIC.GG", "ZAXXON.ROM"},
        {"ALEXKIDD"},
        {"COLUMNS", "SONIC"},
        {"CHAMP"},
        {"MUSIC"},
        {"ZAXXON"},
    };
    // Choosing the same filter twice is among these: it must neither read nor cut again.
    for (int from = 0; from < 6; ++from) {
        for (int to = 0; to < 6; ++to) {
            Launcher l(dir.path());
            // The first choice reads and cuts. The second must start from the directory's own
            // names, not from what the first left.
            chooseFilter(l, from);
            chooseFilter(l, to);
            EXPECT_EQ(l.files().entries(), shown[to]) << "from " << from << " to " << to;
            // The label follows the list size: shown[2] holds two names, so "Number of Roms: 2".
            EXPECT_EQ(l.countLabel(), "Number of Roms: " + std::to_string(shown[to].size()));
        }
    }
}

// An empty folder gives the label a 0, not an empty number, for the full list (0) and for single
// systems (1, 5).
TEST(RomList, EmptyDirectoryCountsZero) {
    TempDir dir;
    for (const int k : {0, 1, 5}) {
        Launcher l(dir.path());
        chooseFilter(l, k);
        EXPECT_TRUE(l.files().entries().empty());
        EXPECT_EQ(l.countLabel(), "Number of Roms: 0") << "filter " << k;
    }
}

// Under filter 3 a directory change reads the new folder and cuts its names. "Othello.sg" matches
// as well as "CHAMP.SG", so the match ignores case, and SONIC.SMS stays out.
TEST(RomList, DirectoryChangeUnderASingleSystemShowsTheNewNamesCut) {
    TempDir root;
    const std::string a = root.dir("a");
    const std::string b = root.dir("b");
    root.file("a/ALEXKIDD.SMS");
    root.file("b/CHAMP.SG");
    root.file("b/Othello.sg");
    root.file("b/SONIC.SMS");

    Launcher l(a);
    chooseFilter(l, 3);
    EXPECT_TRUE(l.files().entries().empty());
    l.directoryChange(b);
    EXPECT_EQ(l.files().entries(), (Names{"CHAMP", "Othello"}));
    EXPECT_EQ(l.countLabel(), "Number of Roms: 2");
    EXPECT_EQ(l.romDirectory(), b);
    EXPECT_EQ(l.files().directory(), b);
    // The stored filter survives the directory change.
    EXPECT_EQ(l.lastFilter(), 3);
    l.files().select(1);
    // Entry 1 is "Othello", which becomes Othello.sg with the lowercase extension put back.
    EXPECT_EQ(l.selectedRom(), root / "b/Othello.sg");

    // Going back to the first folder reads it again under the same filter, and it has no .SG file.
    l.directoryChange(a);
    EXPECT_TRUE(l.files().entries().empty());
    EXPECT_EQ(l.countLabel(), "Number of Roms: 0");
}

// WONDER.SMS is created after the first reading. Entering the same directory must read again to
// show it, and "ALEXKIDD" comes out cut only once.
TEST(RomList, SameDirectoryEnteredAgainReadsItAndCutsOnce) {
    TempDir dir;
    dir.file("ALEXKIDD.SMS");
    Launcher l(dir.path());
    chooseFilter(l, 1);
    dir.file("WONDER.SMS");
    l.directoryChange(dir.path());
    EXPECT_EQ(l.files().entries(), (Names{"ALEXKIDD", "WONDER"}));
    EXPECT_EQ(l.countLabel(), "Number of Roms: 2");
}

// With no filter selected, the launcher keeps the kAllRomsMask it was built with, the label ends
// with no number, names stay whole and no extension is appended. All of this holds after a
// directory change too.
TEST(RomList, NoFilterSelectedKeepsTheBuiltMaskAndBareCount) {
    TempDir root;
    const std::string a = root.dir("a");
    const std::string b = root.dir("b");
    root.file("a/ALEXKIDD.SMS");
    root.file("a/COLUMNS.GG");
    root.file("b/CHAMP.SG");

    Launcher l(a);
    // A stored filter outside the list selects nothing.
    l.options().setValue(Id::cbFilter, 9);
    // Setting 9 reads back as -1, so this path runs with no filter at all.
    ASSERT_EQ(l.options().value(Id::cbFilter), -1);
    l.applyFilterMask();
    l.filterRefresh();
    EXPECT_EQ(l.files().mask(), kAllRomsMask);
    EXPECT_EQ(l.countLabel(), "Number of Roms: ");
    EXPECT_EQ(l.files().entries(), (Names{"ALEXKIDD.SMS", "COLUMNS.GG"}));
    l.files().select(0);
    EXPECT_EQ(l.selectedRom(), root / "a/ALEXKIDD.SMS") << "no extension appended";

    l.directoryChange(b);
    EXPECT_EQ(l.files().entries(), (Names{"CHAMP.SG"}));
    EXPECT_EQ(l.countLabel(), "Number of Roms: ");
    l.files().select(0);
    EXPECT_EQ(l.selectedRom(), root / "b/CHAMP.SG");
}

// The same ZAXXON.ROM file gives its on-disk name under filter 0. Under filter 5 it gives the cut
// name plus ".rom".
TEST(RomList, ExtensionPutBackOnlyUnderASingleSystem) {
    TempDir dir;
    dir.file("ZAXXON.ROM");
    struct Row {
        int filter;
        const char* rom;
    };
    for (const Row r : {Row{0, "ZAXXON.ROM"}, Row{5, "ZAXXON.rom"}}) {
        Launcher l(dir.path());
        chooseFilter(l, r.filter);
        l.files().select(0);
        EXPECT_EQ(l.selectedRom(), dir / r.rom);
    }
}

// The rows pin matchesMask: ';' separates patterns and empty patterns are skipped. A pattern must
// cover the whole name, '*' also matches nothing (".sms"), '?' matches exactly one character, and
// case is ignored. An empty mask matches nothing.
TEST(RomList, MaskPatterns) {
    struct Row {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Row rows[] = {
        {"SONIC.SMS", "*.sms", true},
        {"sonic.sms.sms", "*.sms", true},
        {"SONIC.SMS.BAK", "*.sms", false},
        {"SONICSMS", "*.sms", false},
        {".sms", "*.sms", true},
        {"COLUMNS.GG", "*.sms;*.gg", true},
        {"COLUMNS.GG", "*.sms;;*.gg;", true},
        {"COLUMNS.GG", "", false},
        {"A.SG", "?.sg", true},
        {"AB.SG", "?.sg", false},
        {"name with blanks.rom", kAllRomsMask.data(), true},
        {"x.sc", kAllRomsMask.data(), true},
        {"x.txt", kAllRomsMask.data(), false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(matchesMask(r.name, r.mask), r.matches) << r.name << " / " << r.mask;
    }
}

// After the folder is removed, choosing filter 1 throws DirectoryError. The list is still emptied
// and the label reads 0, so the two never disagree, and nothing stays selected.
TEST(RomList, FilterChangeAfterTheDirectoryVanishedKeepsListAndCountInStep) {
    TempDir root;
    const std::string a = root.dir("a");
    root.file("a/ALEXKIDD.SMS");
    Launcher l(a);
    chooseFilter(l, 0);
    fs::remove_all(a);
    EXPECT_THROW(chooseFilter(l, 1), DirectoryError);
    EXPECT_TRUE(l.files().entries().empty());
    EXPECT_EQ(l.countLabel(), "Number of Roms: 0");
    EXPECT_EQ(l.selectedRom(), std::nullopt);
}

// Building a launcher on a missing folder is expected not to throw. It keeps the path as its ROM
// directory and starts with kAllRomsMask and an empty list.
TEST(RomList, UnreadableStartDirectoryGivesAnEmptyList) {
    TempDir root;
    const std::string gone = root / "gone";
    Launcher l(gone);
    EXPECT_TRUE(l.files().entries().empty());
    EXPECT_EQ(l.romDirectory(), gone);
    EXPECT_EQ(l.files().mask(), kAllRomsMask);
    EXPECT_EQ(l.selectedRom(), std::nullopt);
}

// setMask with the text already set is a no-op: WONDER.SMS, made after the read, stays unlisted,
// and the selection survives.
TEST(FileListReading, AnEqualMaskDoesNotReadAgain) {
    TempDir dir;
    dir.file("ALEXKIDD.SMS");
    FileList f;
    f.setDirectory(dir.path());
    f.setMask("*.sms");
    f.select(0);
    dir.file("WONDER.SMS");
    f.setMask("*.sms");
    EXPECT_EQ(f.entries(), (Names{"ALEXKIDD.SMS"}));
    EXPECT_EQ(f.selected(), 0);
    // A different text reads again, even when it matches the same files.
    f.setMask("*.SMS");
    EXPECT_EQ(f.entries(), (Names{"ALEXKIDD.SMS", "WONDER.SMS"}));

    // Choosing the same system again does not read either.
    Launcher l(dir.path());
    chooseFilter(l, 1);
    dir.file("ZILLION.SMS");
    // chooseFilter twice with 1 skips the second read, so ZILLION.SMS does not appear.
    chooseFilter(l, 1);
    EXPECT_EQ(l.files().entries(), (Names{"ALEXKIDD", "WONDER"}));
}

// Each row is one way of reading again. Every row starts from a new launcher on folder a under
// filter 0 with entry 0 selected, and each must leave selected() at -1 and no selected ROM.
TEST(FileListReading, EveryReadingClearsTheSelection) {
    TempDir root;
    const std::string a = root.dir("a");
    const std::string b = root.dir("b");
    for (const char* name : {"a/ALEXKIDD.SMS", "a/COLUMNS.GG", "b/ALEXKIDD.SMS"}) {
        root.file(name);
    }
    struct Row {
        const char* what;
        // Takes the launcher by reference, so each row acts on the launcher of its own loop pass.
        std::function<void(Launcher&)> reading;
    };
    const Row rows[] = {
        {"another mask", [](Launcher& l) { l.files().setMask("*.gg;*.sms"); }},
        {"another directory", [&](Launcher& l) { l.files().setDirectory(b); }},
        {"read again", [](Launcher& l) { l.files().read(); }},
        {"directory change", [&](Launcher& l) { l.directoryChange(b); }},
        {"the same directory entered again", [&](Launcher& l) { l.directoryChange(a); }},
        {"another filter", [](Launcher& l) { chooseFilter(l, 1); }},
    };
    for (const Row& r : rows) {
        Launcher l(a);
        chooseFilter(l, 0);
        l.files().select(0);
        ASSERT_EQ(l.files().selected(), 0);
        r.reading(l);
        EXPECT_EQ(l.files().selected(), -1) << r.what;
        EXPECT_EQ(l.selectedRom(), std::nullopt) << r.what;
    }
}

TEST(FileListReading, SelectingOutsideTheListSelectsNothing) {
    TempDir dir;
    dir.file("ALEXKIDD.SMS");
    dir.file("COLUMNS.GG");
    Launcher l(dir.path());
    chooseFilter(l, 0);
    // Each index is tried after a valid selection, so the test shows that an index outside 0..1,
    // negative or too large, clears the selection rather than leaving it.
    for (const int index : {3, 2, -1, -7}) {
        l.files().select(1);
        l.files().select(index);
        EXPECT_EQ(l.files().selected(), -1) << index;
        EXPECT_EQ(l.files().fullPath(), "") << index;
    }
}

// A failed setDirectory keeps the subdirectories of the directory still listed. A failed reread of
// that same directory, here through setMask after it was removed, empties them.
TEST(FileListReading, SubdirectoriesFollowTheReadThatStands) {
    TempDir root;
    const std::string a = root.dir("a");
    root.dir("a/inner");
    const std::string gone = root.dir("gone");
    fs::remove(gone);
    FileList f;
    f.setDirectory(a);
    EXPECT_THROW(f.setDirectory(gone), DirectoryError);
    ASSERT_EQ(f.subdirectoryCount(), 1u) << "a failed read keeps the listed directory's";
    EXPECT_EQ(f.subdirectory(0), "inner");

    root.dir("a/later");
    // read() rereads the current directory and picks up the new subdirectory "later".
    f.read();
    EXPECT_EQ(f.subdirectoryCount(), 2u);
    // The directory vanished: the list, and its subdirectories, are empty.
    fs::remove_all(a);
    EXPECT_THROW(f.setMask("*.gg"), DirectoryError);
    EXPECT_EQ(f.subdirectoryCount(), 0u);
}

// A read ahead stands in for exactly one read: of its directory, under its mask.
TEST(FileListReading, AReadAheadGivesWhatTheReadWouldGive) {
    TempDir root;
    const std::string a = root.dir("a");
    const std::string b = root.dir("b");
    root.dir("a/inner");
    for (const char* name : {"a/ALEXKIDD.SMS", "a/COLUMNS.GG", "a/sonic.sms", "b/WONDER.SMS"}) {
        root.file(name);
    }
    // Puts the entries and the subdirectories into one list, marking subdirectories with "dir ",
    // so one comparison covers both.
    const auto listed = [](const FileList& f) {
        Names names = f.entries();
        for (std::size_t i = 0; i < f.subdirectoryCount(); ++i) {
            names.emplace_back("dir " + std::string(f.subdirectory(i)));
        }
        return names;
    };
    FileList plain;
    plain.setMask("*.sms");
    plain.setDirectory(a);
    struct Row {
        const char* what;
        std::string directory;
        std::string mask;
    };
    const Row rows[] = {
        {"its own directory and mask", a, "*.sms"},
        {"another mask", a, "*.gg"},
        {"another directory", b, "*.sms"},
    };
    for (const Row& r : rows) {
        FileList f;
        f.setMask("*.sms");
        f.readAhead(r.directory, r.mask);
        f.setDirectory(a);
        EXPECT_EQ(listed(f), listed(plain)) << r.what;
    }
    // A read of something else leaves it for its own read.
    FileList f;
    f.setMask("*.sms");
    f.readAhead(a, "*.sms");
    f.setDirectory(b);
    EXPECT_EQ(f.entries(), (Names{"WONDER.SMS"}));
    f.setDirectory(a);
    EXPECT_EQ(listed(f), listed(plain));
}

// A read-ahead of a missing folder holds its failure. The later read of that folder must throw the
// same message as an ordinary read and leave the directory and entries of a in place.
TEST(FileListReading, AReadAheadThatFailedFailsItsReadAsTheReadWould) {
    TempDir root;
    const std::string a = root.dir("a");
    root.file("a/ALEXKIDD.SMS");
    const std::string gone = root.path() + "/gone";
    std::string plainError;
    try {
        // An ordinary read of the missing folder gives the reference message.
        FileList().setDirectory(gone);
    } catch (const DirectoryError& e) {
        plainError = e.what();
    }
    ASSERT_FALSE(plainError.empty());

    FileList f;
    f.setMask("*.sms");
    f.readAhead(gone, "*.sms");
    f.setDirectory(a);
    try {
        f.setDirectory(gone);
        ADD_FAILURE() << "a directory that does not exist was read";
    } catch (const DirectoryError& e) {
        EXPECT_EQ(e.what(), plainError);
    }
    EXPECT_EQ(f.directory(), a);
    EXPECT_EQ(f.entries(), (Names{"ALEXKIDD.SMS"}));
}

// After dropReadAhead, the read goes to the folder as it is then, so WONDER.SMS, added after the
// read-ahead, is listed.
TEST(FileListReading, ADroppedReadAheadLeavesTheReadToTheDirectoryAsItIsThen) {
    TempDir dir;
    dir.file("ALEXKIDD.SMS");
    FileList f;
    f.setMask("*.sms");
    f.readAhead(dir.path(), "*.sms");
    f.dropReadAhead();
    dir.file("WONDER.SMS");
    f.setDirectory(dir.path());
    EXPECT_EQ(f.entries(), (Names{"ALEXKIDD.SMS", "WONDER.SMS"}));
}

} // namespace
} // namespace vodavav
