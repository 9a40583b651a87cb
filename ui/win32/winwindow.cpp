/*
 * Implements the two window classes the controls use, a classic group box that holds controls and
 * a clickable picture, plus helpers for scale, font, text size and the flat drop-down look. Both
 * classes pass their children's notifications, colours and owner drawing up to the top-level
 * window, so one window handles every control however deeply it lies, and both ask that window for
 * their background brush with WM_CTLCOLORSTATIC. Each keeps its data in one LONG_PTR of extra
 * window bytes: the group box its font, the picture a PictureState allocated at WM_NCCREATE and
 * freed at WM_NCDESTROY. registerWindowClasses must run before any of these windows is made.
 */
#include "winwindow.h"

#include "wintext.h"

#include <commctrl.h>
#include <windowsx.h>

namespace vodavav::win32 {

namespace {

// Notifications, colours and owner drawing go to the top-level window, which handles them for
// every control it holds, wherever the control lies.
bool forwardedToTopLevel(UINT message) {
    // A group box is the parent of its controls, so without passing these on, its default
    // procedure would drop them.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

// The classic group box: an etched frame with its title on the top line, in the window's font
// and colours, holding its controls.
void paintGroupBox(HWND box, HDC dc) {
    RECT client;
    ::GetClientRect(box, &client);
    const HWND top = topLevelOf(box);
    // The top-level window's answer sets the background; the dc goes along so its colour handler
    // can also set the title's colours.
    auto* brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        top, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    ::FillRect(dc, &client, brush);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    TEXTMETRICW metrics;
    ::GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    // The frame's top line runs through the middle of the title; with a text height of 13 it
    // starts 13 / 2 − 1 = 5 pixels down.
    frame.top += metrics.tmHeight / 2 - 1;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

    const int length = ::GetWindowTextLengthW(box);
    if (length > 0) {
        std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
        ::GetWindowTextW(box, title.data(), length + 1);
        title.resize(static_cast<std::size_t>(length));
        RECT place{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
        ::SetBkMode(dc, OPAQUE);
        if (!::IsWindowEnabled(box)) {
            ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
        }
        ::DrawTextW(dc, title.c_str(), length, &place,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        ::DrawTextW(dc, title.c_str(), length, &place,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SelectObject(dc, oldFont);
}

LRESULT CALLBACK groupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (forwardedToTopLevel(message)) {
        return ::SendMessageW(topLevelOf(box), message, wParam, lParam);
    }
    switch (message) {
    case WM_SETFONT:
        ::SetWindowLongPtrW(box, 0, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam) != 0) {
            ::InvalidateRect(box, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return ::GetWindowLongPtrW(box, 0);
    case WM_SETTEXT: {
        // The default procedure stores the text but does not repaint this custom drawing, hence
        // the invalidation.
        const LRESULT done = ::DefWindowProcW(box, message, wParam, lParam);
        ::InvalidateRect(box, nullptr, TRUE);
        return done;
    }
    case WM_ERASEBKGND:
        return 1; // all painted at once
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(box, &paint);
        paintGroupBox(box, dc);
        ::EndPaint(box, &paint);
        return 0;
    }
    default:
        return ::DefWindowProcW(box, message, wParam, lParam);
    }
}

struct PictureState {
    HBITMAP bitmap = nullptr;
    bool pressed = false;
};

// The pointer is valid from WM_NCCREATE until WM_NCDESTROY deletes it.
PictureState& pictureState(HWND picture) {
    return *reinterpret_cast<PictureState*>(::GetWindowLongPtrW(picture, 0));
}

void paintPicture(HWND picture, HDC dc) {
    RECT client;
    ::GetClientRect(picture, &client);
    auto* brush = reinterpret_cast<HBRUSH>(::SendMessageW(topLevelOf(picture), WM_CTLCOLORSTATIC,
                                                          reinterpret_cast<WPARAM>(dc),
                                                          reinterpret_cast<LPARAM>(picture)));
    ::FillRect(dc, &client, brush);
    const HBITMAP bitmap = pictureState(picture).bitmap;
    if (bitmap == nullptr) {
        return;
    }
    BITMAP info;
    ::GetObjectW(bitmap, sizeof info, &info);
    const HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(source, bitmap);
    // Drawn at its own size in the top-left corner, using the bitmap's per-pixel alpha, which
    // AlphaBlend takes as premultiplied.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight,
                 blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// A click: the left button let go over the picture it was pressed on.
LRESULT CALLBACK pictureProc(HWND picture, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        ::SetWindowLongPtrW(picture, 0, reinterpret_cast<LONG_PTR>(new PictureState));
        return ::DefWindowProcW(picture, message, wParam, lParam);
    case WM_NCDESTROY: {
        PictureState* state = &pictureState(picture);
        if (state->bitmap != nullptr) {
            ::DeleteObject(state->bitmap);
        }
        delete state;
        return 0;
    }
    // The picture takes ownership of the bitmap in lParam: the previous one is deleted now, the
    // last one at WM_NCDESTROY.
    case kSetPicture: {
        PictureState& state = pictureState(picture);
        if (state.bitmap != nullptr) {
            ::DeleteObject(state.bitmap);
        }
        state.bitmap = reinterpret_cast<HBITMAP>(lParam);
        ::InvalidateRect(picture, nullptr, TRUE);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(picture, &paint);
        paintPicture(picture, dc);
        ::EndPaint(picture, &paint);
        return 0;
    }
    // The class has no cursor of its own; returning TRUE stops further cursor handling.
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONDOWN:
        pictureState(picture).pressed = true;
        ::SetCapture(picture);
        return 0;
    case WM_LBUTTONUP: {
        PictureState& state = pictureState(picture);
        const bool wasPressed = state.pressed;
        state.pressed = false;
        if (::GetCapture() == picture) {
            ::ReleaseCapture();
        }
        RECT client;
        ::GetClientRect(picture, &client);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The coordinates are signed, so a release left of or above the picture falls outside
        // client; the click goes straight to the top-level window.
        if (wasPressed && ::PtInRect(&client, at)) {
            ::SendMessageW(topLevelOf(picture), WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(picture), kPictureClicked),
                           reinterpret_cast<LPARAM>(picture));
        }
        return 0;
    }
    // Losing the capture elsewhere cancels a press, so no click follows.
    case WM_CAPTURECHANGED:
        pictureState(picture).pressed = false;
        return 0;
    default:
        return ::DefWindowProcW(picture, message, wParam, lParam);
    }
}

// The system draws a drop-down list's edge inside its client area, two pixels wide, with each
// paint of the list.
LRESULT CALLBACK flatListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR field) {
    // The default painting runs first; then two one-pixel rings from the client edge inward are
    // drawn over in the field colour given to makeFlat.
    const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
    if (message == WM_PAINT) {
        const HDC dc = ::GetDC(list);
        const HBRUSH brush = ::CreateSolidBrush(static_cast<COLORREF>(field));
        RECT edge;
        ::GetClientRect(list, &edge);
        for (int ring = 0; ring < 2; ++ring) {
            ::FrameRect(dc, &edge, brush);
            ::InflateRect(&edge, -1, -1);
        }
        ::DeleteObject(brush);
        ::ReleaseDC(list, dc);
    }
    return result;
}

} // namespace

RECT Scale::rect(Rect r) const {
    const int left = (*this)(r.left);
    const int top = (*this)(r.top);
    // Right and bottom come from the scaled width and height added to the scaled corner.
    return {left, top, left + (*this)(r.width), top + (*this)(r.height)};
}

int screenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // 96 when the screen reports no usable value.
    return dpi > 0 ? dpi : 96;
}

HFONT createWindowFont(const Scale& scale) {
    // A negative height asks for the character height: 8 points at 96 dpi is MulDiv(8, 96, 72) =
    // 11 pixels, at 144 dpi 16.
    return ::CreateFontW(-::MulDiv(8, scale.dpi(), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

COLORREF colourRef(Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

std::wstring windowText(std::string_view utf8) {
    return wideText(utf8);
}

SIZE textExtent(HWND control, const std::wstring& text) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size;
}

void registerWindowClasses(HINSTANCE instance) {
    WNDCLASSW group{};
    group.lpfnWndProc = groupBoxProc;
    // Both procedures read this one slot at offset 0.
    group.cbWndExtra = sizeof(LONG_PTR); // the font
    group.hInstance = instance;
    group.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    group.lpszClassName = kGroupBoxClass;
    ::RegisterClassW(&group);

    WNDCLASSW picture{};
    picture.lpfnWndProc = pictureProc;
    picture.cbWndExtra = sizeof(LONG_PTR); // its state
    picture.hInstance = instance;
    picture.lpszClassName = kPictureClass;
    ::RegisterClassW(&picture);
}

void makeFlat(HWND list, COLORREF field) {
    ::SetWindowSubclass(list, flatListProc, 1, field);
}

HWND topLevelOf(HWND control) {
    // GA_ROOT follows parents, not owners, up to the top-level window.
    return ::GetAncestor(control, GA_ROOT);
}

} // namespace vodavav::win32
