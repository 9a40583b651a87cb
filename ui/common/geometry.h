#pragma once

#include <cstdint>

namespace vodavav {

// Sizes, places and colours in the windows' own terms, in logical pixels, for any toolkit.
struct Size {
    int width;
    int height;
};

struct Point {
    int left;
    int top;
};

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

} // namespace vodavav
