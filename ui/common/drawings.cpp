/*
 * Expands the drawing tables into the list of pictures to bake, and names their files and Windows
 * resources. bakedPictures gives each drawing at both ratios, 6 × 2 = 12 entries, then the six
 * icon sides at ratio 1, 18 in all.
 */
#include "drawings.h"

#include <cctype>

namespace vodavav {

std::vector<BakedPicture> bakedPictures() {
    std::vector<BakedPicture> baked;
    for (const Drawing& drawing : kDrawings) {
        for (const int ratio : kBakedRatios) {
            baked.push_back({drawing.name, drawing.size, ratio});
        }
    }
    for (const int side : kIconSides) {
        baked.push_back({kIconName, {side, side}, 1});
    }
    return baked;
}

std::string bakedFileName(std::string_view name, Size size, int ratio) {
    return std::string(name) + "-" + std::to_string(size.width) + "x" +
           std::to_string(size.height) + "@" + std::to_string(ratio) + ".argb";
}

std::string pictureResourceName(std::string_view name, int ratio) {
    std::string resource;
    for (const char c : name) {
        // The cast to unsigned char keeps std::toupper defined for bytes above 127, which a plain
        // char may hold as negative values.
        resource += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return resource + "_" + std::to_string(ratio);
}

} // namespace vodavav
