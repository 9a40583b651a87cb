#pragma once

#include "geometry.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vodavav {

// One of our drawings (resources/NAME.svg) at the size, in logical pixels, a window shows it.
struct Drawing {
    std::string_view name;
    Size size;
};

inline constexpr Drawing kLogoDrawing{"logo", {144, 173}};
inline constexpr Drawing kLaunchDrawing{"launch", {135, 41}};
inline constexpr Drawing kExitDrawing{"exit", {72, 41}};
// One row taller than the splash window, which cuts it at the bottom.
inline constexpr Drawing kSplashDrawing{"splash", {288, 345}};
// The directory list's folders: an ancestor of the current directory, and a subdirectory.
inline constexpr Drawing kFolderOpenDrawing{"diropen", {16, 14}};
inline constexpr Drawing kFolderClosedDrawing{"dirclosed", {16, 14}};
inline constexpr std::array<Drawing, 6> kDrawings{kLogoDrawing,       kLaunchDrawing,
                                                  kExitDrawing,       kSplashDrawing,
                                                  kFolderOpenDrawing, kFolderClosedDrawing};
inline constexpr std::string_view kIconName = "icon";
// The sides of the program's icon, the sizes window managers and taskbars ask for. Larger ones
// would be left out on the way to the window system.
inline constexpr std::array<int, 6> kIconSides{16, 24, 32, 48, 64, 128};
// The sides Windows asks an application's icon for, from the small icons of menus and lists at
// 100 % to the large views of the shell; the icon file carries them all.
inline constexpr std::array<int, 8> kWindowsIconSides{16, 20, 24, 32, 40, 48, 64, 256};
// The resource id of the program's icon on Windows: the only icon of the program, so the shell
// shows it for the file too.
inline constexpr int kIconResourceId = 1;

// Drawing an SVG takes longer than the rest of the window's first paint, so the pictures are
// drawn once, when the program is built, for screens of these device pixel ratios; a screen of
// another ratio has them scaled from these.
inline constexpr std::array<int, 2> kBakedRatios{1, 2};

struct BakedPicture {
    std::string_view name;
    Size size;
    int ratio;
};

// Every picture drawn when the program is built: each drawing at each baked ratio, and the icon
// at each of its sides at ratio 1.
std::vector<BakedPicture> bakedPictures();

// The file a baked picture is kept in: "logo-144x173@2.argb". It holds the picture's pixels
// row after row with nothing between, 32 bits a pixel, alpha premultiplied, in the byte order of
// the machine that builds and runs the program: even the smallest PNG takes longer to decode
// than the drawing takes to draw, and the resources compress these well.
std::string bakedFileName(std::string_view name, Size size, int ratio);

// The name of a baked drawing among the Windows program's resources: "LOGO_2" for the logo at
// ratio 2. It holds the baked file's pixels run-length coded (picturecoding.h).
std::string pictureResourceName(std::string_view name, int ratio);

} // namespace vodavav
