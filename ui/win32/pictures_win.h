#pragma once

#include "drawings.h"

#include <windows.h>

namespace vodavav::win32 {

// The drawing as a bitmap for a screen of `dpi` dots per inch: a 32-bit top-down DIB section of
// exactly its size scaled by dpi / 96, alpha premultiplied, ready for AlphaBlend. Taken from the
// pictures baked into the program's resources, exactly at 96 and 192 dpi and scaled by area
// averaging in between. The caller owns it (DeleteObject); null when the resources lack it or hold
// it damaged, or the system has no room for it.
HBITMAP pictureBitmap(const Drawing& drawing, int dpi);

// The program's icon at `side` pixels, from its resources, not shared: the caller destroys it
// (DestroyIcon). Null when it cannot be loaded.
HICON programIcon(int side);

} // namespace vodavav::win32
