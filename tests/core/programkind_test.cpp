#include "programkind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vodavav {
namespace {

using namespace std::string_literals;

// The first 64 bytes of an MZ executable whose newer header would be at `offset`.
std::string mzHeader(std::uint32_t offset, std::string magic = "MZ") {
    std::string h = magic + std::string(62, '\0');
    for (int i = 0; i < 4; ++i) {
        h[0x3C + i] = static_cast<char>((offset >> (8 * i)) & 0xff);
    }
    return h;
}

TEST(ProgramKind, TheFileTellsTheKindNotItsName) {
    struct Row {
        std::string start;
        std::string newHeader;
        std::string name;
        ProgramKind kind;
    };
    const Row rows[] = {
        {mzHeader(0x80), "PE\0\0"s, "VEMOX.EXE", ProgramKind::Windows},
        {mzHeader(0x80), "PE\0\0"s, "vemox", ProgramKind::Windows},
        {mzHeader(0x80, "ZM"), "PE\0\0"s, "vemox.exe", ProgramKind::Windows},
        // A DOS extender's header, a 16-bit Windows one, none at all: DOS.
        {mzHeader(0x2000), "LE\0\0"s, "VEMOX.EXE", ProgramKind::Dos},
        {mzHeader(0x2000), "LX\0\0"s, "VEMOX.EXE", ProgramKind::Dos},
        {mzHeader(0x2000), "PE\0"s, "VEMOX.EXE", ProgramKind::Dos},
        {mzHeader(0x80), "", "VEMOX.EXE", ProgramKind::Dos},
        {"MZ\x90\0"s, "", "vemox", ProgramKind::Dos},
        // A .COM file has no header: its name tells.
        {"\xb4\x09\xba\x0d\x01"s, "", "VEMOX.COM", ProgramKind::Dos},
        {"\xb4\x09"s, "", "vemox.Com", ProgramKind::Dos},
        {"", "", "empty.com", ProgramKind::Dos},
        {"\x7f"
         "ELF\2\1\1"s,
         "", "vemox.com", ProgramKind::Native},
        {"#!/bin/sh\n", "", "vemox.com", ProgramKind::Native},
        {"\xb4\x09"s, "", ".com", ProgramKind::Native},
        {"\xb4\x09"s, "", "vemox.comx", ProgramKind::Native},
        {"\x7f"
         "ELF\2\1\1"s,
         "", "vemox.exe", ProgramKind::Native},
        {"#!/bin/sh\n", "", "vemox", ProgramKind::Native},
        {"", "", "vemox", ProgramKind::Native},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(programKind(r.start, r.newHeader, r.name), r.kind)
            << r.name << " starting " << r.start.substr(0, 4);
    }
}

TEST(ProgramKind, TheNewerHeaderIsWhereTheMzHeaderSays) {
    EXPECT_EQ(newHeaderOffset(mzHeader(0x80)), 0x80u);
    EXPECT_EQ(newHeaderOffset(mzHeader(0x12345678)), 0x12345678u);
    EXPECT_EQ(newHeaderOffset(mzHeader(0x80, "ZM")), 0x80u);
    // Too short to hold the field, or no MZ executable at all.
    EXPECT_EQ(newHeaderOffset(mzHeader(0x80).substr(0, 0x3F)), std::nullopt);
    EXPECT_EQ(newHeaderOffset("\x7f"
                              "ELF" +
                              std::string(60, '\0')),
              std::nullopt);
}

} // namespace
} // namespace vodavav
