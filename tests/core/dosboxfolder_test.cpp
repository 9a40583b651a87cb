/*
 * Tests the mapping from a folder's long file names to the DOS names a DOS program sees, and the
 * name checks behind it. DosBoxFolder is built from the entries in the order the folder is read
 * and answers dosName for one entry. wineShortName gives the hashed name used where a DOS name
 * would be refused, and isWineShortName and isDosFileName tell which names stand for themselves.
 */
#include "dosboxfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vodavav {
namespace {

using Names = std::vector<std::string>;

// The DOS names expected here are the ones DOSBox 0.74-3 listed, and opened for a DOS program,
// for these folders.
TEST(DosBoxFolder, NamesAsDosBoxMakesThem) {
    // Read order matters: "Sonic The Hedgehog.sms" comes before "Sonic The Hedgehog 2.sms", which
    // gives them ~1 and ~2; "." and ".." are listed as a directory read gives them.
    const Names folder{".",
                       "..",
                       "x.y.z.sms",
                       "short.sms",
                       "c,d.sms",
                       "i[1].sms",
                       "g=h.sms",
                       "100%.sms",
                       "Sonic The Hedgehog.sms",
                       "e;f.sms",
                       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.sms",
                       "Sonic The Hedgehog 2.sms",
                       "a+b.sms",
                       "VEMOX.COM"};
    const DosBoxFolder dos(folder);
    struct Row {
        const char* name;
        const char* dosName;
    };
    // Names already 8.3 with characters DOS accepts are only uppercased; "x.y.z.sms" keeps the
    // part before its first dot and its last extension, and takes ~1 because it has more than one
    // dot.
    const Row rows[] = {
        {"short.sms", "SHORT.SMS"},
        {"VEMOX.COM", "VEMOX.COM"},
        {"Sonic The Hedgehog.sms", "SONICT~1.SMS"},
        {"Sonic The Hedgehog 2.sms", "SONICT~2.SMS"},
        {"x.y.z.sms", "X~1.SMS"},
        {"a+b.sms", "A+B.SMS"},
        {"100%.sms", "100%.SMS"},
        // DOSBox keeps these characters in its own names, and DOS refuses them: Wine's hashed
        // name reaches the file.
        {"c,d.sms", "C_D~~Z0D.SMS"},
        {"e;f.sms", "E_F~~EUY.SMS"},
        {"g=h.sms", "G_H~~1K3.SMS"},
        {"i[1].sms", "I_1_~31Y.SMS"},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.sms", "____~KID.SMS"},
    };
    for (const Row& r : rows) {
        // The long name is streamed so that a failing row says which entry it was.
        EXPECT_EQ(dos.dosName(r.name), std::optional<std::string>(r.dosName)) << r.name;
    }
}

TEST(DosBoxFolder, NumbersFollowTheOrderTheFolderIsRead) {
    const DosBoxFolder first({"Sonic The Hedgehog.sms", "Sonic The Hedgehog 2.sms"});
    const DosBoxFolder second({"Sonic The Hedgehog 2.sms", "Sonic The Hedgehog.sms"});
    // Swapping the read order swaps the numbers: the name read first gets ~1.
    EXPECT_EQ(first.dosName("Sonic The Hedgehog.sms"), "SONICT~1.SMS");
    EXPECT_EQ(second.dosName("Sonic The Hedgehog.sms"), "SONICT~2.SMS");
    EXPECT_EQ(second.dosName("Sonic The Hedgehog 2.sms"), "SONICT~1.SMS");

    // A name that is 8.3 already is shortened when an earlier one took it.
    const DosBoxFolder twins({"abc.sms", "ABC.sms", "Abc.SMS"});
    // The first of three names equal ignoring case takes the plain "ABC.SMS"; the later ones get
    // ~1 and ~2.
    EXPECT_EQ(twins.dosName("abc.sms"), "ABC.SMS");
    EXPECT_EQ(twins.dosName("ABC.sms"), "ABC~1.SMS");
    EXPECT_EQ(twins.dosName("Abc.SMS"), "ABC~2.SMS");

    // From ten on the number takes a letter more.
    Names many;
    for (int i = 1; i <= 10; ++i) {
        many.push_back("Long Name " + std::to_string(i) + ".gg");
    }
    const DosBoxFolder numbered(many);
    // Eight characters in all: "LONGNA" plus "~9" is 6 + 2, and "LONGN" plus "~10" is 5 + 3.
    EXPECT_EQ(numbered.dosName("Long Name 9.gg"), "LONGNA~9.GG");
    EXPECT_EQ(numbered.dosName("Long Name 10.gg"), "LONGN~10.GG");
}

TEST(DosBoxFolder, NamesDosCannotReachHaveNone) {
    const DosBoxFolder dos({"a:b.sms", "a\\b.sms", "con.sms", "ok.sms"});
    // Names holding ":" or a backslash cannot be reached, and a name the folder lacks has no DOS
    // name either.
    EXPECT_EQ(dos.dosName("a:b.sms"), std::nullopt);
    EXPECT_EQ(dos.dosName("a\\b.sms"), std::nullopt);
    EXPECT_EQ(dos.dosName("missing.sms"), std::nullopt);
    // "CON.SMS" would open the console: the hashed name is the file's.
    EXPECT_EQ(dos.dosName("con.sms"), wineShortName("con.sms"));
    // The hashed name keeps the device name as its beginning.
    EXPECT_TRUE(dos.dosName("con.sms")->starts_with("CON~"));
}

TEST(DosBoxFolder, AnotherLetterCaseStandsForTheOnlyEntrySoNamed) {
    const DosBoxFolder one({"Sonic The Hedgehog.SMS"});
    // Another letter case finds the entry only when one entry matches ignoring case; with two,
    // only the exact spelling is found, and "TWIN.SMS", read second, gets ~1.
    EXPECT_EQ(one.dosName("Sonic The Hedgehog.sms"), "SONICT~1.SMS");
    const DosBoxFolder two({"Twin.sms", "TWIN.SMS"});
    EXPECT_EQ(two.dosName("twin.sms"), std::nullopt);
    EXPECT_EQ(two.dosName("TWIN.SMS"), "TWIN~1.SMS");
}

// Wine's own short names, as its GetShortPathNameW gave them.
TEST(WineShortName, AsWineHashesThem) {
    // Four letters, a tilde and three hash characters, then the extension when there is one;
    // "c,d.sms" gives the same name as in the folder test, so the folder's hashed names are
    // wineShortName's.
    EXPECT_EQ(wineShortName("Long dir name"), "LONG~K3F");
    EXPECT_EQ(wineShortName("Sonic The Hedgehog.sms"), "SONI~AQK.SMS");
    EXPECT_EQ(wineShortName("c,d.sms"), "C_D~~Z0D.SMS");
}

TEST(WineShortName, EightDotThreeNamesAreTheirOwn) {
    // Letter case does not matter here, "." and ".." count, and "12345678.abc" is the longest
    // form, eight plus three.
    for (const char* name : {"short.sms", "VEMOX.EXE", "roms", "a", ".", "..", "12345678.abc"}) {
        EXPECT_TRUE(isWineShortName(name)) << name;
    }
    // Refused: too long a base or extension, two dots, a leading or trailing dot, a blank, "+",
    // bytes above ASCII and the empty name; "+" is refused here although DosBoxFolder keeps
    // "A+B.SMS".
    for (const char* name : {"123456789", "a.b.c", "a.abcd", ".profile", "a b.sms", "a+b.sms", "a.",
                             "caf\xc3\xa9.sms", ""}) {
        EXPECT_FALSE(isWineShortName(name)) << name;
    }
}

TEST(DosFileName, WhatDosTakesAsAName) {
    // Only exact device names are refused: "CONSOLE.SMS" and "COM0.SMS" pass, while "CON.SMS",
    // "NUL", "COM1.SMS" and "LPT2" fail below.
    for (const char* name : {"SHORT.SMS", "A+B.SMS", "100%.SMS", "SONICT~1.SMS", "X", "$#@!.&'^",
                             "CONSOLE.SMS", "COM0.SMS"}) {
        EXPECT_TRUE(isDosFileName(name)) << name;
    }
    // Besides device names, ",", ";", "=", "[", "]", a blank, ":" and bytes above ASCII are
    // refused, as are an empty base, nine base characters and a four-letter extension.
    for (const char* name : {"", ".SMS", "123456789.SMS", "A.SMSX", "A.B.C", "C,D.SMS", "E;F.SMS",
                             "G=H.SMS", "I[1].SMS", "A B.SMS", "A:B.SMS", "\xe6\x97\xa5.SMS",
                             "CON.SMS", "NUL", "COM1.SMS", "LPT2"}) {
        EXPECT_FALSE(isDosFileName(name)) << name;
    }
}

} // namespace
} // namespace vodavav
