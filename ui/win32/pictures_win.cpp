#include "pictures_win.h"

#include "resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vodavav {

namespace {

constexpr int kPlainDpi = 96;

int scaledSide(int side, int dpi) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * dpi / kPlainDpi)));
}

// The pixels of the drawing baked at `ratio`, as the resources hold them: copied out, since the
// resource data need not be aligned for 32-bit reads. Nothing when the resource is missing or
// not of the drawing's size.
std::optional<std::vector<std::uint32_t>> bakedPixels(const Drawing& drawing, int ratio) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const std::string name = pictureResourceName(drawing.name, ratio);
    const std::wstring wideName(name.begin(), name.end());
    // RT_RCDATA, spelt for the W function whatever UNICODE says.
    const HRSRC resource = ::FindResourceW(module, wideName.c_str(), MAKEINTRESOURCEW(10));
    if (resource == nullptr) {
        return std::nullopt;
    }
    const HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = loaded == nullptr ? nullptr : ::LockResource(loaded);
    const std::size_t count = static_cast<std::size_t>(drawing.size.width) * ratio *
                              static_cast<std::size_t>(drawing.size.height) * ratio;
    if (data == nullptr || ::SizeofResource(module, resource) != count * 4) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), data, count * 4);
    return pixels;
}

HBITMAP dibSection(Size size, std::span<const std::uint32_t> pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height; // rows top first, as baked
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        std::memcpy(bits, pixels.data(), pixels.size_bytes());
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
    const std::optional<std::vector<std::uint32_t>> pixels = bakedPixels(drawing, ratio);
    if (!pixels) {
        return nullptr;
    }
    if (dpi == ratio * kPlainDpi) {
        return dibSection(size, *pixels);
    }
    const Size baked{drawing.size.width * ratio, drawing.size.height * ratio};
    return dibSection(size, resampleArea(*pixels, baked, size));
}

HICON programIcon(int side) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                           MAKEINTRESOURCEW(kIconResourceId), IMAGE_ICON, side,
                                           side, LR_DEFAULTCOLOR));
}

} // namespace vodavav
