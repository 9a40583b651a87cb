#pragma once

#include "geometry.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <string_view>

namespace vodavav::qt {

// The core keeps its texts in UTF-8; the windows show them as QString.
inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QSize qsize(Size size) {
    return {size.width, size.height};
}

inline QRect qrect(Rect rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

inline QColor qcolour(Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

} // namespace vodavav::qt
