// The pictures, the icon and the version the program carries in its resources, read back through
// the system as the windows read them, under Wine.
#include "drawings.h"
#include "resample.h"
#include "win32/pictures_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vodavav::win32 {
namespace {

using Pixels = std::vector<std::uint32_t>;

// A baked file as the build host wrote it, read through drive Z:, which is the Unix root.
Pixels bakedFile(const Drawing& drawing, int ratio) {
    std::ifstream file("Z:" VODAVAV_BAKED_DIR "/" +
                           bakedFileName(drawing.name, drawing.size, ratio),
                       std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    Pixels pixels(bytes.size() / 4);
    std::memcpy(pixels.data(), bytes.data(), pixels.size() * 4);
    return pixels;
}

// A bitmap's pixels as GDI gives them, top row first, 32 bits a pixel.
Pixels pixelsOf(HBITMAP bitmap, Size size) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.width;
    format.bmiHeader.biHeight = -size.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    Pixels pixels(std::size_t(size.width) * size.height);
    const HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDIBits(screen, bitmap, 0, size.height, pixels.data(), &format, DIB_RGB_COLORS),
              size.height);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

struct Bitmap {
    Size size;
    int bitsPerPixel;
    Pixels pixels;
};

// What a DIB section holds, or nothing when `handle` is null; the handle is deleted.
std::optional<Bitmap> takeBitmap(HBITMAP handle) {
    if (handle == nullptr) {
        return std::nullopt;
    }
    DIBSECTION dib{};
    EXPECT_EQ(::GetObjectW(handle, sizeof dib, &dib), static_cast<int>(sizeof dib));
    const Size size{dib.dsBm.bmWidth, dib.dsBm.bmHeight};
    Bitmap bitmap{size, dib.dsBm.bmBitsPixel, pixelsOf(handle, size)};
    ::DeleteObject(handle);
    return bitmap;
}

int scaled(int side, int dpi) {
    return static_cast<int>(std::lround(side * dpi / 96.0));
}

TEST(Pictures, EveryDrawingAtTheScreensWindowsOffers) {
    for (const Drawing& drawing : kDrawings) {
        for (const int dpi : {96, 120, 144, 192}) {
            const std::string what = std::string(drawing.name) + " at " + std::to_string(dpi);
            const std::optional<Bitmap> bitmap = takeBitmap(pictureBitmap(drawing, dpi));
            ASSERT_TRUE(bitmap) << what;
            const Size size{scaled(drawing.size.width, dpi), scaled(drawing.size.height, dpi)};
            EXPECT_EQ(bitmap->size.width, size.width) << what;
            EXPECT_EQ(bitmap->size.height, size.height) << what;
            ASSERT_EQ(bitmap->bitsPerPixel, 32) << what;
            ASSERT_EQ(bitmap->pixels.size(), std::size_t(size.width) * size.height) << what;

            int opaque = 0;
            for (const std::uint32_t pixel : bitmap->pixels) {
                const std::uint32_t alpha = pixel >> 24;
                opaque += alpha == 255 ? 1 : 0;
                for (int colour = 0; colour < 3; ++colour) {
                    ASSERT_LE((pixel >> (8 * colour)) & 0xFF, alpha) << what << ": premultiplied";
                }
            }
            EXPECT_GT(opaque, 0) << what;

            // At the baked ratios the very pixels baked; between them, scaled from the larger
            // ones, which keeps the lines a plain picture enlarged would blur.
            if (dpi % 96 == 0) {
                EXPECT_EQ(bitmap->pixels, bakedFile(drawing, dpi / 96)) << what;
            } else {
                const Size twice{drawing.size.width * 2, drawing.size.height * 2};
                EXPECT_EQ(bitmap->pixels, resampleArea(bakedFile(drawing, 2), twice, size)) << what;
            }
        }
    }
}

TEST(Pictures, NoBitmapForWhatTheResourcesLack) {
    EXPECT_EQ(pictureBitmap(Drawing{"nothing", {16, 14}}, 96), nullptr);
    // A name we have at a size it was not baked at: its pixels would be read wrong.
    EXPECT_EQ(pictureBitmap(Drawing{kLogoDrawing.name, {16, 14}}, 96), nullptr);
    EXPECT_EQ(pictureBitmap(kLogoDrawing, 0), nullptr);
}

// The icon group as the shell reads it: the side of each of its images.
std::vector<int> iconGroupSides() {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(kIconResourceId),
                                        MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    if (group == nullptr) {
        return {};
    }
    const auto* data =
        static_cast<const std::uint8_t*>(::LockResource(::LoadResource(module, group)));
    std::uint16_t count = 0;
    std::memcpy(&count, data + 4, 2);
    std::vector<int> sides;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t width = data[6 + 14 * i]; // 0 stands for 256
        sides.push_back(width == 0 ? 256 : width);
    }
    return sides;
}

TEST(Pictures, TheProgramsIconAtEverySideWindowsAsksFor) {
    EXPECT_EQ(iconGroupSides(),
              std::vector<int>(kWindowsIconSides.begin(), kWindowsIconSides.end()));
    for (const int side : {16, 20, 32, 48, 256}) {
        const HICON icon = programIcon(side);
        ASSERT_NE(icon, nullptr) << side;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info)) << side;
        BITMAP colour{};
        ::GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, side);
        EXPECT_EQ(colour.bmHeight, side);

        // Its middle is opaque and its corners transparent, as drawn.
        const Pixels pixels = pixelsOf(info.hbmColor, {side, side});
        EXPECT_EQ(pixels[std::size_t(side / 2) * side + side / 2] >> 24, 255u) << side;
        EXPECT_EQ(pixels[0] >> 24, 0u) << side;

        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
}

std::wstring versionText(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(Pictures, TheVersionTheFilesPropertiesShow) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const DWORD size = ::GetFileVersionInfoSizeW(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, block.data()));
    EXPECT_EQ(versionText(block, L"ProductName"), L"vodavav");
    EXPECT_EQ(versionText(block, L"ProductVersion"), L"" VODAVAV_VERSION);
    EXPECT_EQ(versionText(block, L"FileVersion"), L"" VODAVAV_VERSION);
    EXPECT_FALSE(versionText(block, L"FileDescription").empty());
}

} // namespace
} // namespace vodavav::win32
