#pragma once

#include <QByteArray>

namespace vodavav::qt {

// The font file (TrueType or OpenType, one font) with its standard ligatures turned off: its
// "liga" features keep no substitutions, so every letter is drawn as itself. Anything else in
// the file stays as it is. Data that is not such a font file, or whose tables do not fit in
// it, comes back unchanged.
QByteArray withoutStandardLigatures(QByteArray font);

} // namespace vodavav::qt
