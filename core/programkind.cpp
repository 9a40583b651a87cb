#include "programkind.h"

#include "text.h"

namespace vodavav {

namespace {

bool isMz(std::string_view start) {
    return start.starts_with("MZ") || start.starts_with("ZM");
}

} // namespace

std::optional<std::uint32_t> newHeaderOffset(std::string_view start) {
    constexpr std::size_t kOffsetField = 0x3C;
    if (!isMz(start) || start.size() < kOffsetField + 4) {
        return std::nullopt;
    }
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        offset |= static_cast<std::uint32_t>(static_cast<unsigned char>(start[kOffsetField + i]))
                  << (8 * i);
    }
    return offset;
}

ProgramKind programKind(std::string_view start, std::string_view newHeader,
                        std::string_view fileName) {
    if (isMz(start)) {
        return newHeader == std::string_view("PE\0\0", 4) ? ProgramKind::Windows : ProgramKind::Dos;
    }
    // A .COM file has no header at all; one that is plainly a program of this system (a script
    // or an ELF file that happens to be named so) is still started as it is.
    const bool comName =
        fileName.size() > 4 && equalIgnoringCase(fileName.substr(fileName.size() - 4), ".com");
    if (comName &&
        !start.starts_with("\x7f"
                           "ELF") &&
        !start.starts_with("#!")) {
        return ProgramKind::Dos;
    }
    return ProgramKind::Native;
}

} // namespace vodavav
