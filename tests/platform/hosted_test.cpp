// What the Linux platform tells of an emulator that the system cannot start by itself: its kind
// from the file's header, the program that runs it, and a path as Wine's programs open it.
#include "systemplatform.h"
#include "tempdir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace vodavav {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TempDir;

// An MZ executable whose newer header, at 0x80, starts with signature.
std::string mzFile(const std::string& signature) {
    std::string bytes = "MZ" + std::string(0x7E, '\0');
    bytes[0x3C] = '\x80';
    return bytes + signature + std::string(64, '\0');
}

// Sets an environment variable for the test's length.
class Environment {
public:
    Environment(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(HostedPlatform, TheKindComesFromTheFilesFirstBytes) {
    TempDir dir;
    const auto platform = makeSystemPlatform();
    struct Row {
        std::string name;
        std::string content;
        ProgramKind kind;
    };
    const Row rows[] = {
        {"vemox.exe", mzFile("PE\0\0"s), ProgramKind::Windows},
        {"vemox", mzFile("PE\0\0"s), ProgramKind::Windows},
        {"VEMOX.EXE", mzFile("LE\0\0"s), ProgramKind::Dos},
        // The newer header's offset points past the file's end.
        {"short.exe", "MZ" + std::string(0x3A, '\0') + "\xff\xff\0\0"s, ProgramKind::Dos},
        {"game.com", "\xb4\x09\xcd\x21"s, ProgramKind::Dos},
        {"script.com", "#!/bin/sh\nexit 0\n", ProgramKind::Native},
        {"vemox.sh", "#!/bin/sh\nexit 0\n", ProgramKind::Native},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(platform->programKind(dir.file(r.name, r.content)), r.kind) << r.name;
    }
    EXPECT_EQ(platform->programKind(VODAVAV_DOS_STANDIN), ProgramKind::Dos);
    EXPECT_EQ(platform->programKind(platform->programPath()), ProgramKind::Native);
    // What cannot be read is left to the start, which tells why.
    EXPECT_EQ(platform->programKind(dir / "missing.com"), ProgramKind::Native);
    EXPECT_EQ(platform->programKind(dir.dir("folder.com")), ProgramKind::Native);
    EXPECT_EQ(platform->programKind(""), ProgramKind::Native);
}

TEST(HostedPlatform, AFileThatCannotBeReadIsNative) {
    TempDir dir;
    const std::string secret = dir.file("secret.com", "\xb4\x09\xcd\x21"s);
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    const std::optional<std::string> kind = test::asNobody([&] {
        return std::to_string(static_cast<int>(makeSystemPlatform()->programKind(secret)));
    });
    if (!kind) {
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    }
    EXPECT_EQ(*kind, std::to_string(static_cast<int>(ProgramKind::Native)));
}

// A bare name is looked up on PATH, as its start would be.
TEST(HostedPlatform, ABareNameIsReadWherePathFindsIt) {
    TempDir dir;
    const std::string program = dir.file("vemox.com", "\xb4\x09\xcd\x21"s);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const Environment path("PATH", dir.path());
    EXPECT_EQ(makeSystemPlatform()->programKind("vemox.com"), ProgramKind::Dos);
}

TEST(HostedPlatform, DosBoxAndWineAreFoundOnPath) {
    TempDir dir;
    for (const char* name : {"dosbox", "wine"}) {
        const std::string program = dir.file(name, "#!/bin/sh\n");
        ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    }
    const auto platform = makeSystemPlatform();
    {
        const Environment path("PATH", dir.dir("empty") + ":" + dir.path());
        EXPECT_EQ(platform->host(ProgramKind::Dos, "/opt/VEMOX.EXE").kind, Host::Kind::DosBox);
        EXPECT_EQ(platform->host(ProgramKind::Dos, "/opt/VEMOX.EXE").program, dir / "dosbox");
        EXPECT_EQ(platform->host(ProgramKind::Windows, "/opt/vemox.exe").kind, Host::Kind::Wine);
        EXPECT_EQ(platform->host(ProgramKind::Windows, "/opt/vemox.exe").program, dir / "wine");
        EXPECT_EQ(platform->host(ProgramKind::Native, "/opt/vemox").kind, Host::Kind::None);
    }
    const Environment path("PATH", dir / "empty");
    EXPECT_EQ(platform->host(ProgramKind::Dos, "/opt/VEMOX.EXE").kind, Host::Kind::DosBox);
    EXPECT_EQ(platform->host(ProgramKind::Dos, "/opt/VEMOX.EXE").program, "");
    EXPECT_EQ(platform->host(ProgramKind::Windows, "/opt/vemox.exe").program, "");
}

// Drive Z: is the root; each part goes in Wine's short form when that opens it alone.
TEST(HostedPlatform, WindowsFormIsWinesShortPath) {
    TempDir dir;
    const std::string folder = dir.dir("long dir name");
    dir.file("long dir name/Sonic The Hedgehog.sms");
    dir.file("long dir name/short.sms");
    dir.file("long dir name/x.y.z.sms");
    const auto platform = makeSystemPlatform();
    std::string windowsDir = "Z:" + dir.path();
    std::replace(windowsDir.begin(), windowsDir.end(), '/', '\\');
    // The test's own folder has a long name too, which Wine hashes as well.
    const std::string shortDir = platform->windowsForm(dir.path(), true);
    EXPECT_EQ(shortDir.size(), windowsDir.size() - fs::path(dir.path()).filename().string().size() +
                                   std::string("VODA~ABC").size());
    EXPECT_EQ(platform->windowsForm(dir / "long dir name/Sonic The Hedgehog.sms", true),
              shortDir + "\\LONG~K3F\\SONI~AQK.SMS");
    EXPECT_EQ(platform->windowsForm(dir / "long dir name/short.sms", true),
              shortDir + "\\LONG~K3F\\short.sms");
    EXPECT_EQ(platform->windowsForm(dir / "long dir name/x.y.z.sms", true),
              shortDir + "\\LONG~K3F\\X_Y_~FXV.SMS");

    // Two names that hash alike (they differ in letter case alone): the long path, which opens
    // the very file.
    dir.file("long dir name/Twin Name.sms");
    dir.file("long dir name/TWIN NAME.sms");
    EXPECT_EQ(platform->windowsForm(dir / "long dir name/Twin Name.sms", true),
              windowsDir + "\\long dir name\\Twin Name.sms");
    // Letters beyond ASCII: Wine hashes them as UTF-16, so the long path goes.
    dir.file("long dir name/Pok\xc3\xa9mon.sms");
    EXPECT_EQ(platform->windowsForm(dir / "long dir name/Pok\xc3\xa9mon.sms", true),
              windowsDir + "\\long dir name\\Pok\xc3\xa9mon.sms");
    EXPECT_EQ(platform->windowsForm("relative/vemox.exe", true), "relative/vemox.exe");
    // The emulator itself goes whole.
    EXPECT_EQ(platform->windowsForm(dir / "long dir name/Sonic The Hedgehog.sms", false),
              windowsDir + "\\long dir name\\Sonic The Hedgehog.sms");
}

} // namespace
} // namespace vodavav
