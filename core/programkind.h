#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vodavav {

// What kind of program the emulator's file holds, told by its first bytes.
enum class ProgramKind {
    Native,  // started by the system as it is
    Dos,     // an MZ executable that leads to no PE header (DOS extenders included), or a .COM
    Windows, // a PE executable
};

// How many bytes of the file's start the classification reads.
inline constexpr std::size_t kProgramHeaderSize = 64;

// Where an MZ executable keeps the offset of its newer header: the 4 bytes there are the
// signature to read next. None for a file that is no MZ executable or too short to tell.
std::optional<std::uint32_t> newHeaderOffset(std::string_view start);

// The kind from the file's first bytes (up to kProgramHeaderSize), the bytes read at
// newHeaderOffset (empty when there are none) and the file's name.
ProgramKind programKind(std::string_view start, std::string_view newHeader,
                        std::string_view fileName);

} // namespace vodavav
