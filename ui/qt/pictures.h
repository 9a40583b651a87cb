#pragma once

#include "drawings.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringView>

namespace vodavav::qt {

// One of our drawings (the names in drawings.h), rendered at exactly `size`
// logical pixels for a screen of device pixel ratio `dpr`. The drawings sit on a whole-pixel
// grid, so they stay sharp at every whole ratio. A name we do not have gives a null pixmap.
QPixmap picture(QStringView name, QSize size, qreal dpr);
// The drawing at the size its window shows it.
QPixmap picture(const Drawing& drawing, qreal dpr);

// The program's icon, at the sizes window managers and taskbars ask for.
QIcon programIcon();

} // namespace vodavav::qt
