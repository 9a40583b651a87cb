/*
 * Tests ProfileFile, which holds the text of an INI-style file. The read cases cover
 * case-insensitive names, trimming, quotes, comments, LF, CRLF and lone CR line breaks, the
 * byte-order mark and duplicate keys. The write cases show that setValue changes only the key's
 * line or adds lines, keeps the file's line ending and refuses line breaks, and that every
 * storable value reads back unchanged. Other tests cover UTF-16 little-endian files and reads and
 * writes on disk with a size limit. Table-driven cases stream their description into each failure
 * message.
 */
#include "profilefile.h"

#include "newlines.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vodavav::ProfileFile;
using vodavav::test::contentOf;
using vodavav::test::inNewFileLines;
using vodavav::test::namesIn;
using vodavav::test::TempDir;

namespace {

// One lookup in a given text. An expected value of nullopt means the key must be absent.
struct ReadCase {
    const char* what;
    std::string_view text;
    std::string_view section;
    std::string_view key;
    std::optional<std::string> expected;
};

// For example, "\"\"x\"\"" loses only its outer quotes and reads "\"x\"". "k=a\rb=c" is two lines,
// so k reads "a" and b reads "c".
TEST(ProfileFileRead, FindsValuesByTheFileFormatRules) {
    const ReadCase cases[] = {
        {"plain", "[A]\nk=v\n", "A", "k", "v"},
        {"names ignore letter case", "[sEcTiOn]\nKeY=v\n", "Section", "kEy", "v"},
        {"blanks around names and values", "  [ A ]  \n \t k \t=  v w \t\n", "A", "k", "v w"},
        {"quotes keep blanks", "[A]\nk=\"  x  \"\n", "A", "k", "  x  "},
        {"only one pair of quotes goes", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        {"a lone quote stays", "[A]\nk=\"x\n", "A", "k", "\"x"},
        {"a single quote character stays", "[A]\nk=\"\n", "A", "k", "\""},
        {"comment lines are skipped", "[A]\n;k=1\n  ; k=2\nk=3\n", "A", "k", "3"},
        {"a commented key alone is absent", "[A]\n;k=1\n", "A", "k", std::nullopt},
        {"CRLF lines", "[A]\r\nk=v\r\n", "A", "k", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"first duplicate wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        {"a repeated section is searched too", "[A]\nx=1\n[B]\nk=3\n[A]\nk=2\n", "A", "k", "2"},
        {"sections are kept apart", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        {"key of another section", "[B]\nk=1\n", "A", "k", std::nullopt},
        {"key before any section", "k=1\n[A]\n", "A", "k", std::nullopt},
        {"empty value", "[A]\nk=\n", "A", "k", ""},
        {"equals sign inside the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"semicolon inside the value", "[A]\nk=a;b\n", "A", "k", "a;b"},
        {"last line without a line break", "[A]\nk=v", "A", "k", "v"},
        {"a lone CR ends the line", "[A]\nk=a\rb=c\n", "A", "k", "a"},
        {"the line after a lone CR", "[A]\nk=a\rb=c\n", "A", "b", "c"},
        {"lines of lone CRs", "[A]\rx=1\rk=v\r", "A", "k", "v"},
        {"single quotes go", "[A]\nk='  x  '\n", "A", "k", "  x  "},
        {"a lone single quote stays", "[A]\nk='x\n", "A", "k", "'x"},
        {"quotes of two kinds stay", "[A]\nk='x\"\n", "A", "k", "'x\""},
    };
    // Parses text directly, without touching the disk.
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ProfileFile(c.text).value(c.section, c.key), c.expected) << c.what;
    }
}

// One setValue on the text before, and the whole text expected after.
struct WriteCase {
    const char* what;
    std::string_view before;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    std::string_view after;
};

// A rewritten line is rebuilt as key=value with the given key and no blanks, so "  K = 1" becomes
// "k=2". A new key goes after the section's last non-empty line, and a new section gets a blank
// line before it unless the file is empty.
TEST(ProfileFileWrite, ChangesOnlyTheKeysLine) {
    const WriteCase cases[] = {
        {"replaced in place, everything else kept",
         "; notes\r\n[A]\r\nx=1\r\nk=old\r\nodd line\r\n[B]\r\ny=2\r\n", "A", "k", "new",
         "; notes\r\n[A]\r\nx=1\r\nk=new\r\nodd line\r\n[B]\r\ny=2\r\n"},
        {"matched ignoring case", "[a]\n  K = 1\n", "A", "k", "2", "[a]\nk=2\n"},
        {"first duplicate replaced", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
        {"new key after the section's last line", "[A]\nx=1\n; c\n\n[B]\ny=2\n", "A", "k", "v",
         "[A]\nx=1\n; c\nk=v\n\n[B]\ny=2\n"},
        {"new key in the first of repeated sections", "[A]\nx=1\n[B]\n[A]\n", "A", "k", "v",
         "[A]\nx=1\nk=v\n[B]\n[A]\n"},
        {"new section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"new section in an empty file", "", "B", "k", "v", "[B]\nk=v\n"},
        {"new lines take the file's line ending", "[A]\r\nx=1\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"no line break at the end stays so", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v"},
        {"lone CRs end lines, the new key after the last that holds something", "[A]\nx=1\r\r", "A",
         "k", "v", "[A]\nx=1\rk=v\n\r"},
        {"byte-order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        {"leading blank quoted", "", "A", "k", " a", "[A]\nk=\" a\"\n"},
        {"trailing tab quoted", "", "A", "k", "a\t", "[A]\nk=\"a\t\"\n"},
        {"enclosing quotes quoted", "", "A", "k", "\"a\"", "[A]\nk=\"\"a\"\"\n"},
        {"inner quote as it is", "", "A", "k", "a\"b", "[A]\nk=a\"b\n"},
    };
    for (const WriteCase& c : cases) {
        ProfileFile p(c.before);
        // setValue returns true when the store succeeded.
        EXPECT_TRUE(p.setValue(c.section, c.key, c.value)) << c.what;
        // A file without a line ending gets the system's.
        const bool ended = c.before.find_first_of("\r\n") != std::string_view::npos;
        EXPECT_EQ(p.text(), ended ? std::string(c.after) : inNewFileLines(c.after)) << c.what;
    }
}

// A line break in a value, key or section is refused, and the text stays unchanged.
TEST(ProfileFileWrite, RefusesLineBreaksAndKeepsTheOldLine) {
    for (std::string_view bad : {"a\nb", "a\rb", "\n"}) {
        ProfileFile p("[A]\nk=old\n");
        EXPECT_FALSE(p.setValue("A", "k", bad));
        EXPECT_FALSE(p.setValue("A", bad, "v"));
        EXPECT_FALSE(p.setValue(bad, "k", "v"));
        EXPECT_EQ(p.text(), "[A]\nk=old\n");
    }
}

// Each value is stored and then re-read through a new ProfileFile built from the resulting text.
// Values with quotes, edge blanks, a leading semicolon, brackets, backslashes and non-ASCII bytes
// must read back exactly.
TEST(ProfileFileWrite, EveryStorableValueReadsBackExactly) {
    for (std::string_view v : {"",
                               " ",
                               "  lead",
                               "trail  ",
                               "\t",
                               "\"",
                               "\"\"",
                               "\"x\"",
                               "\" x \"",
                               "x\"",
                               "\"x",
                               "'",
                               "''",
                               "'x'",
                               "' x '",
                               "'x\"",
                               "a=b",
                               ";x",
                               "[x]",
                               "C:\\VEMOX\\VEMOX.EXE",
                               "/r\xC3\xB6ms/\xFF"}) {
        ProfileFile p("[A]\nk=old\n");
        ASSERT_TRUE(p.setValue("A", "k", v));
        EXPECT_EQ(ProfileFile(p.text()).value("A", "k"), std::string(v)) << p.text();
    }
}

// Adding a line must not change what the last line reads. Both an existing section (A) and a new
// one (B) are tried.
TEST(ProfileFileWrite, AddingALineKeepsWhatTheLastLineReads) {
    // The last line may end without a line break, in a CR alone, or in CRs of its own.
    for (std::string_view before :
         {"[A]\nx=1", "[A]\nx=1\r", "[A]\nx=1\r\r", "[A]\r\nx=1\r\r\r", "[A]\nx=1\n\r\r"}) {
        for (std::string_view section : {"A", "B"}) {
            ProfileFile p(before);
            const std::optional<std::string> x = p.value("A", "x");
            ASSERT_TRUE(p.setValue(section, "k", "v"));
            const ProfileFile reread(p.text());
            EXPECT_EQ(reread.value("A", "x"), x) << testing::PrintToString(before) << section;
            EXPECT_EQ(reread.value(section, "k"), "v") << testing::PrintToString(before) << section;
        }
    }
}

// A file as Notepad saves it "Unicode": the byte-order mark, then UTF-16, little-endian.
std::string utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // The low byte of the unit.
        bytes += static_cast<char>(unit & 0xFF);
        // The high byte of the unit.
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Values come out as UTF-8 and are given as UTF-8, while the text stays UTF-16 with CRLF line
// breaks.
TEST(ProfileFileUtf16, ReadsAndKeepsItsEncoding) {
    // "Jeux" with an e acute, and a character beyond the 16 bits, a surrogate pair.
    ProfileFile p(utf16File(u"[A]\r\nk=C:\\Jeux \u00e9\\\U0001F600.sms\r\nx=1\r\n"));
    EXPECT_EQ(p.value("A", "k"), "C:\\Jeux \xC3\xA9\\\xF0\x9F\x98\x80.sms");
    ASSERT_TRUE(p.setValue("A", "x", "\xC3\xA9"));
    ASSERT_TRUE(p.setValue("B", "y", "2"));
    // The new section is appended with a blank line and CRLF line breaks, all encoded back into
    // UTF-16.
    EXPECT_EQ(p.text(), utf16File(u"[A]\r\nk=C:\\Jeux \u00e9\\\U0001F600.sms\r\nx=\u00e9\r\n\r\n"
                                  u"[B]\r\ny=2\r\n"));
}

// The three texts are an odd byte count, an unpaired high surrogate and an unpaired low surrogate.
// Each stays byte for byte, and k is not found in it.
TEST(ProfileFileUtf16, WhatIsNotWholeUtf16StaysBytes) {
    for (const std::string& text :
         {utf16File(u"[A]\r\nk=v") + "x", utf16File(u"[A]\r\nk=\xD800v"), utf16File(u"k=\xDC00")}) {
        const ProfileFile p(text);
        EXPECT_EQ(p.text(), text);
        EXPECT_EQ(p.value("A", "k"), std::nullopt);
    }
}

// The text is 13 bytes, so it is read as bytes. Adding "x=12" and its line break adds 5 bytes,
// making 18, yet both keys must still read back.
TEST(ProfileFileUtf16, BytesThatAStoreMakesWholeUtf16StayBytes) {
    // Odd in length, so bytes; the new line makes the length even.
    ProfileFile p("\xFF\xFE;\n[A]\nk=vv\n");
    ASSERT_TRUE(p.setValue("A", "x", "12"));
    const ProfileFile reread(p.text());
    EXPECT_EQ(reread.value("A", "k"), "vv");
    EXPECT_EQ(reread.value("A", "x"), "12");
}

// The byte "\xFF" alone is not valid UTF-8, so it has no UTF-16 form. The whole file is therefore
// rewritten as UTF-8 with its byte-order mark.
TEST(ProfileFileUtf16, ValueWithoutAUtf16FormTurnsTheFileToUtf8) {
    ProfileFile p(utf16File(u"[A]\r\nk=v\r\n"));
    ASSERT_TRUE(p.setValue("A", "x", "\xFF"));
    EXPECT_EQ(p.text(), "\xEF\xBB\xBF[A]\r\nk=v\r\nx=\xFF\r\n");
}

// Gives each test its own temporary directory.
class ProfileFileOnDisk : public ::testing::Test {
protected:
    TempDir dir;
};

// A missing file is not an error: read returns nullopt and clears the earlier text.
TEST_F(ProfileFileOnDisk, MissingFileReadsAsEmpty) {
    ProfileFile p("[A]\nk=v\n");
    EXPECT_EQ(p.read(dir / "none.ini"), std::nullopt);
    EXPECT_EQ(p.text(), "");
}

// The file is longer than kProfileReadLimit. The read keeps the first part, where the key is, but
// the write is refused, leaving the size unchanged and no other file in the directory.
TEST_F(ProfileFileOnDisk, HugeFileIsReadInPartAndNeverCutByAWrite) {
    const std::string file = dir.file("big.ini", "[A]\nk=v\n");
    const std::uintmax_t size = vodavav::kProfileReadLimit + 4096;
    fs::resize_file(file, size); // sparse: costs no disk
    ProfileFile p;
    ASSERT_EQ(p.read(file), std::nullopt);
    EXPECT_EQ(p.value("A", "k"), "v");
    p.setValue("A", "k", "w");
    EXPECT_NE(p.write(file), std::nullopt);
    EXPECT_EQ(fs::file_size(file), size);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"big.ini"});

    // Exactly at the limit the whole file has been read, so it may be written.
    fs::resize_file(file, vodavav::kProfileReadLimit);
    ASSERT_EQ(p.read(file), std::nullopt);
    p.setValue("A", "k", "w");
    EXPECT_EQ(p.write(file), std::nullopt);
}

} // namespace
