#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vodavav::qt {

// Makes VemoxStyle the application's style.
void useVemoxStyle();

// The window font for a screen of the given device pixel ratio. At ratio 1 it is "MS Sans Serif"
// at 8 points (its 13-pixel strike, 11 pixels to the em); Linux rarely has it installed, so
// Wine's copy is loaded when present. The strike is a bitmap without outlines, and Qt cannot
// scale such glyphs: at any other ratio they would stay at their size of ratio 1 while the
// letter advances grow with the ratio. There, and where the strike is missing, a scalable sans
// of similar heights and slightly smaller widths stands in, so that no caption is cut.
QFont windowFont(qreal devicePixelRatio);

// The main window's palette: white text on the window colour.
QPalette windowPalette(const QPalette& base);
// The file browser's lists: white text on the list colour.
QPalette listPalette(const QPalette& base);
// The small lists inside the group boxes keep the platform's colours: black on white.
QPalette plainListPalette(const QPalette& base);

} // namespace vodavav::qt
