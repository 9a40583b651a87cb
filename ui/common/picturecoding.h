#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vodavav {

// The coding the Windows program keeps its baked pictures in. Our drawings are pixel art, long
// runs of the same pixel: coding the runs of whole pixels shrinks them more than tenfold, with a
// decoder of a few lines that needs no library.
//
// The coded picture is a list of runs, each five bytes: the number of pixels less one (so 1 to
// 256), then the pixel, its least significant byte first. Nothing precedes or follows the runs.
// Pixels are 32-bit values of any meaning; the coding keeps them bit for bit.

// The pixels, row after row, coded.
std::vector<std::uint8_t> encodePicture(std::span<const std::uint32_t> pixels);

// Decodes `coded` into `pixels`, which must be exactly filled: false when the runs stop short of
// its end or would run past it, or when the data ends inside a run (the coding is corrupt, or of
// a picture of another size). Nothing is read or written outside the two spans; after a failure
// the content of `pixels` is unspecified.
bool decodePicture(std::span<const std::uint8_t> coded, std::span<std::uint32_t> pixels);

} // namespace vodavav
