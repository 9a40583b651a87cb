#include "pictures_win.h"

#include "picturecoding.h"
#include "resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vodavav::win32 {

namespace {

constexpr int kPlainDpi = 96;

int scaledSide(int side, int dpi) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * dpi / kPlainDpi)));
}

// Decodes the drawing baked at `ratio` from the program's resources into `pixels`, its baked
// size: false when the resource is missing or does not code a picture of that size.
bool decodeBaked(const Drawing& drawing, int ratio, std::span<std::uint32_t> pixels) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const std::string name = pictureResourceName(drawing.name, ratio);
    const std::wstring wideName(name.begin(), name.end());
    // RT_RCDATA, spelt for the W function whatever UNICODE says.
    const HRSRC resource = ::FindResourceW(module, wideName.c_str(), MAKEINTRESOURCEW(10));
    if (resource == nullptr) {
        return false;
    }
    const HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = loaded == nullptr ? nullptr : ::LockResource(loaded);
    if (data == nullptr) {
        return false;
    }
    return decodePicture(
        std::span(static_cast<const std::uint8_t*>(data), ::SizeofResource(module, resource)),
        pixels);
}

// A 32-bit top-down DIB section of `size` whose pixels `fill` writes into the section's own
// memory; null when the system has no room for it or `fill` fails.
template <typename Fill> HBITMAP dibSection(Size size, Fill fill) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height; // rows top first, as baked
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Rows of 32-bit pixels need no padding, and the section is aligned for them.
    const std::span pixels(static_cast<std::uint32_t*>(bits),
                           static_cast<std::size_t>(size.width) * size.height);
    if (!fill(pixels)) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

} // namespace

HBITMAP pictureBitmap(const Drawing& drawing, int dpi) {
    if (dpi <= 0) {
        return nullptr;
    }
    const Size size{scaledSide(drawing.size.width, dpi), scaledSide(drawing.size.height, dpi)};
    // The smallest baked ratio that is at least as large, so that scaling only ever averages;
    // above the largest, the largest.
    int ratio = kBakedRatios.back();
    for (const int baked : kBakedRatios) {
        if (baked * kPlainDpi >= dpi) {
            ratio = baked;
            break;
        }
    }
    if (dpi == ratio * kPlainDpi) {
        return dibSection(size, [&](std::span<std::uint32_t> pixels) {
            return decodeBaked(drawing, ratio, pixels);
        });
    }
    const Size baked{drawing.size.width * ratio, drawing.size.height * ratio};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(baked.width) * baked.height);
    if (!decodeBaked(drawing, ratio, pixels)) {
        return nullptr;
    }
    const std::vector<std::uint32_t> scaled = resampleArea(pixels, baked, size);
    return dibSection(size, [&](std::span<std::uint32_t> bits) {
        std::ranges::copy(scaled, bits.begin());
        return true;
    });
}

HICON programIcon(int side) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                           MAKEINTRESOURCEW(kIconResourceId), IMAGE_ICON, side,
                                           side, LR_DEFAULTCOLOR));
}

} // namespace vodavav::win32
