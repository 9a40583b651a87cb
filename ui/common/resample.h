#pragma once

#include "geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vodavav {

// A picture of `from` pixels (row after row, 32 bits a pixel, alpha premultiplied) scaled to
// `to` by area averaging: each new pixel is the mean of the old ones it covers, weighted by how
// much of each it covers, so that a picture scaled between the baked ratios keeps its lines and
// edges instead of dropping or doubling rows. Each byte of a pixel is averaged on its own, so the
// order of the channels does not matter and colour never exceeds alpha. Sizes are at least 1 x 1
// and `pixels` holds from.width * from.height of them.
std::vector<std::uint32_t> resampleArea(std::span<const std::uint32_t> pixels, Size from, Size to);

} // namespace vodavav
