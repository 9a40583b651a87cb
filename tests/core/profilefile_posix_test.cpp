// The profile file on what only a POSIX system has: permission bits, symbolic links, FIFOs and
// its own error texts.
#include "profilefile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using vodavav::ProfileFile;
using vodavav::test::contentOf;
using vodavav::test::namesIn;
using vodavav::test::TempDir;

namespace {

class ProfileFileOnPosix : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ProfileFileOnPosix, WriteReplacesTheFileKeepingItsPermissionBits) {
    const std::string file = dir.file("a.ini", "[A]\r\nk=1\r\n; keep\r\n");
    fs::permissions(file, fs::perms(0640));
    ProfileFile p;
    ASSERT_EQ(p.read(file), std::nullopt);
    p.setValue("A", "k", "2");
    ASSERT_EQ(p.write(file), std::nullopt);
    EXPECT_EQ(contentOf(file), "[A]\r\nk=2\r\n; keep\r\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.ini"});
}

TEST_F(ProfileFileOnPosix, WriteGoesThroughSymbolicLinksAndKeepsThem) {
    dir.dir("real");
    const std::string target = dir.file("real/a.ini", "[A]\nk=1\n");
    // A relative link to a relative link: each is resolved against its own directory.
    fs::create_symlink("real/a.ini", dir / "hop.ini");
    fs::create_symlink("hop.ini", dir / "a.ini");
    ProfileFile p;
    ASSERT_EQ(p.read(dir / "a.ini"), std::nullopt);
    p.setValue("A", "k", "2");
    ASSERT_EQ(p.write(dir / "a.ini"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "a.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "hop.ini"));
    EXPECT_EQ(contentOf(target), "[A]\nk=2\n");

    // A link that points nowhere yet: the new file is made where it points.
    fs::create_symlink("real/new.ini", dir / "dangling.ini");
    ASSERT_EQ(p.write(dir / "dangling.ini"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(contentOf(dir / "real/new.ini"), "[A]\nk=2\n");
}

TEST_F(ProfileFileOnPosix, LoopOfLinksIsReportedNotFollowedForever) {
    fs::create_symlink("b.ini", dir / "a.ini");
    fs::create_symlink("a.ini", dir / "b.ini");
    ProfileFile p;
    EXPECT_NE(p.read(dir / "a.ini"), std::nullopt);
    EXPECT_NE(p.write(dir / "a.ini"), std::nullopt);
}

TEST_F(ProfileFileOnPosix, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    const std::string fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string sub = dir.dir("sub.ini");
    ProfileFile p("[A]\nk=v\n");
    // Opening the FIFO would wait for a writer that never comes.
    EXPECT_EQ(p.read(fifo), "it is not a regular file");
    EXPECT_EQ(p.read(sub), "Is a directory");
    EXPECT_EQ(p.text(), "");
    p.setValue("A", "k", "v");
    EXPECT_NE(p.write(fifo), std::nullopt);
    EXPECT_NE(p.write(sub), std::nullopt);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(sub));
}

TEST_F(ProfileFileOnPosix, MissingDirectoryRefusesTheWrite) {
    ProfileFile p("[A]\nk=v\n");
    EXPECT_EQ(p.write(dir / "gone/a.ini"), "No such file or directory");
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

} // namespace
