// The settings file is also the system's kind of file: what the system's profile functions
// write, our reader reads as they would, and what we write, they read back the same.
#include "options.h"
#include "profilefile.h"
#include "tempdir.h"
#include "wintext.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vodavav {
namespace {

using test::TempDir;

constexpr const char* kAbsent = "<absent>";

// One value per key of the launcher, in UTF-8 as the core keeps them: numbers, -1, paths with
// blanks, an empty path and a character of the ANSI code page (an e acute).
std::vector<std::string> sampleValues() {
    const std::vector<std::string> numbers{"-1", "0", "1", "3", "255", "12"};
    const std::vector<std::string> texts{"C:\\Program Files\\Vemox\\vemox.exe", "",
                                         "C:\\Jeux\\\xC3\xA9mulateurs\\roms", "Z:\\my roms"};
    std::vector<std::string> values;
    std::size_t number = 0;
    std::size_t text = 0;
    for (const Descriptor& d : descriptors()) {
        values.push_back(d.coding == Coding::Text ? texts[text++ % texts.size()]
                                                  : numbers[number++ % numbers.size()]);
    }
    return values;
}

// UTF-8 text in the ANSI code page, as the system's A functions take and give it.
std::string ansi(std::string_view utf8) {
    const std::wstring wide = wideText(utf8);
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::string systemString(const std::string& file, std::string_view section, std::string_view key) {
    char buffer[2048];
    const DWORD n =
        ::GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), kAbsent,
                                   buffer, sizeof buffer, file.c_str());
    return std::string(buffer, n);
}

std::string ours(const std::string& file, std::string_view section, std::string_view key) {
    ProfileFile profile;
    EXPECT_EQ(profile.read(file), std::nullopt);
    return profile.value(section, key).value_or(kAbsent);
}

void writeBytes(const std::string& file, std::string_view bytes) {
    const HANDLE h = ::CreateFileW(widePath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

TEST(ProfileInterop, WrittenByTheSystemReadByUs) {
    TempDir dir;
    const std::string file = dir / "VODAVAV.ini";
    const std::vector<std::string> values = sampleValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Descriptor& d = descriptors()[i];
        ASSERT_TRUE(::WritePrivateProfileStringA(std::string(d.section).c_str(),
                                                 std::string(d.key).c_str(),
                                                 ansi(values[i]).c_str(), file.c_str()));
    }
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
    ProfileFile profile;
    ASSERT_EQ(profile.read(file), std::nullopt);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Descriptor& d = descriptors()[i];
        EXPECT_EQ(profile.value(d.section, d.key), values[i]) << d.key;
    }
}

TEST(ProfileInterop, WrittenByUsReadByTheSystem) {
    TempDir dir;
    const std::string file = dir / "VODAVAV.ini";
    const std::vector<std::string> values = sampleValues();
    ProfileFile profile;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Descriptor& d = descriptors()[i];
        ASSERT_TRUE(profile.setValue(d.section, d.key, values[i]));
    }
    ASSERT_EQ(profile.write(file), std::nullopt);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Descriptor& d = descriptors()[i];
        EXPECT_EQ(systemString(file, d.section, d.key), ansi(values[i])) << d.key;
        if (d.coding != Coding::Text) {
            const int number = static_cast<int>(::GetPrivateProfileIntA(
                std::string(d.section).c_str(), std::string(d.key).c_str(), 12345, file.c_str()));
            EXPECT_EQ(number, std::stoi(values[i])) << d.key;
        }
    }
}

// A file saved by Notepad as "Unicode": UTF-16, little-endian, with its mark.
std::string utf16File(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

struct HandEdited {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    // What the system's functions read, and ours where they differ by choice.
    std::string system;
    std::optional<std::string> oursWhereDifferent = std::nullopt;
};

// Files a player may have edited by hand. Where our reader and the system's differ, it is by
// choice, and the README's table says why.
TEST(ProfileInterop, HandEditedFilesReadAsTheSystemReadsThem) {
    const HandEdited cases[] = {
        {"UTF-16 with its mark", utf16File("[A]\r\nk=v\r\n"), "A", "k", "v"},
        {"single quotes", "[A]\r\nk='x y'\r\n", "A", "k", "x y"},
        {"double quotes", "[A]\r\nk=\" x \"\r\n", "A", "k", " x "},
        {"quotes of two kinds", "[A]\r\nk='x\"\r\n", "A", "k", "'x\""},
        {"lone CRs", "[A]\rx=1\rk=v\r", "A", "k", "v"},
        {"LF alone", "[A]\nk=v\n", "A", "k", "v"},
        {"blanks around names and values", "  [ A ] \r\n  k  =  v w  \r\n", "A", "k", "v w"},
        {"letter case of names", "[a]\r\nK=v\r\n", "A", "k", "v"},
        {"first of duplicate keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
        {"commented key", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "2"},
        {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
        {"equals sign in the value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        {"key before any section", "k=1\r\n[A]\r\n", "A", "k", kAbsent},
        {"a repeated section", "[A]\r\nx=1\r\n[B]\r\n[A]\r\nk=2\r\n", "A", "k", kAbsent, "2"},
        {"a key without an equals sign", "[A]\r\nk\r\n", "A", "k", kAbsent},
        {"a section without its bracket", "[A\r\nk=v\r\n", "A", "k", kAbsent},
        {"text after the bracket", "[A] notes\r\nk=v\r\n", "A", "k", "v"},
        {"letter case beyond ASCII", "[A]\r\n\xC9=v\r\n", "A", "\xE9", kAbsent},
        {"a comment after blanks", "[A]\r\n  ;k=1\r\n", "A", "k", kAbsent},
        {"a semicolon inside the value", "[A]\r\nk=v ; note\r\n", "A", "k", "v ; note"},
        {"blanks outside the quotes", "[A]\r\nk= \"x\" \r\n", "A", "k", "x"},
        {"a byte of the ANSI code page", "[A]\r\nk=\xE9\r\n", "A", "k", "\xE9"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA9\r\n", "A", "k", "\xE9"},
    };
    TempDir dir;
    const std::string file = dir / "EDITED.ini";
    for (const HandEdited& c : cases) {
        writeBytes(file, c.content);
        EXPECT_EQ(systemString(file, c.section, c.key), c.system) << c.what;
        EXPECT_EQ(ansi(ours(file, c.section, c.key)), c.oursWhereDifferent.value_or(c.system))
            << c.what;
    }
}

// A character beyond the ANSI code page turns a file of that code page into UTF-16, which both
// read; one within it keeps the file in the code page.
TEST(ProfileInterop, CharactersBeyondTheAnsiCodePageMakeTheFileUtf16) {
    TempDir dir;
    const std::string file = dir / "VODAVAV.ini";
    writeBytes(file, "[A]\r\nk=\xE9\r\n");
    ProfileFile profile;
    ASSERT_EQ(profile.read(file), std::nullopt);
    EXPECT_EQ(profile.value("A", "k"), "\xC3\xA9");
    ASSERT_TRUE(profile.setValue("A", "x", "1"));
    ASSERT_EQ(profile.write(file), std::nullopt);
    EXPECT_EQ(systemString(file, "A", "k"), "\xE9");
    ProfileFile plain;
    ASSERT_EQ(plain.read(file), std::nullopt);
    EXPECT_EQ(plain.value("A", "k"), "\xC3\xA9");

    ASSERT_TRUE(profile.setValue("A", "x", "\xE6\x97\xA5\xE6\x9C\xAC.sms"));
    ASSERT_EQ(profile.write(file), std::nullopt);
    wchar_t buffer[256];
    const DWORD n =
        ::GetPrivateProfileStringW(L"A", L"x", L"", buffer, 256, wideText(file).c_str());
    EXPECT_EQ(std::wstring(buffer, n), L"\u65e5\u672c.sms");
    EXPECT_EQ(systemString(file, "A", "k"), "\xE9");
    ProfileFile reread;
    ASSERT_EQ(reread.read(file), std::nullopt);
    EXPECT_EQ(reread.value("A", "x"), "\xE6\x97\xA5\xE6\x9C\xAC.sms");
    EXPECT_EQ(reread.value("A", "k"), "\xC3\xA9");
}

// Our save keeps a "Unicode" file so, and the system still reads it.
TEST(ProfileInterop, Utf16FileStaysUtf16ThroughOurSave) {
    TempDir dir;
    const std::string file = dir / "VODAVAV.ini";
    writeBytes(file, utf16File("[A]\r\nk=v\r\n"));
    ProfileFile profile;
    ASSERT_EQ(profile.read(file), std::nullopt);
    ASSERT_TRUE(profile.setValue("A", "x", "C:\\\xC3\xA9mu.exe"));
    ASSERT_EQ(profile.write(file), std::nullopt);
    ProfileFile reread;
    ASSERT_EQ(reread.read(file), std::nullopt);
    EXPECT_TRUE(reread.text().starts_with("\xFF\xFE"));
    wchar_t buffer[256];
    const DWORD n =
        ::GetPrivateProfileStringW(L"A", L"x", L"", buffer, 256, wideText(file).c_str());
    EXPECT_EQ(std::wstring(buffer, n), L"C:\\\u00e9mu.exe");
    EXPECT_EQ(systemString(file, "A", "k"), "v");
}

} // namespace
} // namespace vodavav
