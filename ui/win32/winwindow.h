#pragma once

#include "geometry.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vodavav::win32 {

// What the Win32 windows share: the screen's scale, the window font, the colours and our own
// two window classes (a group box that holds its controls, and a clickable picture).

// The table's logical pixels (those of a 96-dpi screen) on the screen's own.
class Scale {
public:
    explicit Scale(int dpi) : m_dpi(dpi) {}
    int dpi() const { return m_dpi; }
    int operator()(int logical) const { return ::MulDiv(logical, m_dpi, 96); }
    RECT rect(Rect r) const;

private:
    int m_dpi;
};

// The dots per inch of the screen, as the program sees it once it has declared that it scales
// itself.
int screenDpi();

// "MS Sans Serif" at 8 points for the screen's density. Its strikes are bitmaps: at higher
// densities the system takes the largest that fits, which stays sharp.
HFONT createWindowFont(const Scale& scale);

COLORREF colourRef(Rgb rgb);

// The window's text: the core's UTF-8 as UTF-16.
std::wstring windowText(std::string_view utf8);
// A control's text, measured in its font.
SIZE textExtent(HWND control, const std::wstring& text);

// Our window classes. Both send their notifications to the top-level window they are in, as
// the system's controls of a dialog do.
inline constexpr wchar_t kGroupBoxClass[] = L"VemoxGroupBox";
inline constexpr wchar_t kPictureClass[] = L"VemoxPicture";
// A picture's click: WM_COMMAND with this code.
inline constexpr WORD kPictureClicked = BN_CLICKED;
// Sets a picture's bitmap (LPARAM, a premultiplied 32-bit DIB section; the picture owns it).
inline constexpr UINT kSetPicture = WM_APP + 1;
void registerWindowClasses(HINSTANCE instance);

// Draws a drop-down list flat: its sunken edge painted over in the colour of its field.
void makeFlat(HWND list, COLORREF field);

// The top-level window a control is in.
HWND topLevelOf(HWND control);

} // namespace vodavav::win32
