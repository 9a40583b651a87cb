// The floor of the start-up timing under Wine that shows what the launcher's own work costs: the
// main window's controls, built from the window's table with the system's own controls, in their
// places, with their captions and choices, in the window font and colours, and nothing else. It
// reads no settings and no folder, lists no drives and draws no pictures: the lists are empty.
#include "options.h"
#include "windowlayout.h"

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vodavav::ControlKind;
using vodavav::ControlRow;

// Holds what the window procedures need; it lives in a global because those procedures are given
// no pointer to it.
struct Window {
    // Stays at 96 until wWinMain reads the screen's density, and 96 is the density at which the
    // table's sizes are given.
    int dpi = 96;
    HFONT font = nullptr;
    HBRUSH windowBrush = nullptr;
    HBRUSH listBrush = nullptr;
    // The colour class of each control made, looked up by its handle when the control asks for its
    // colours.
    std::map<HWND, vodavav::Colours> colours;
};

Window g_window;

// Turns table units into pixels, for example 100 becomes 150 at 144 dpi.
int scaled(int logical) {
    return ::MulDiv(logical, g_window.dpi, 96);
}

std::wstring wide(std::string_view utf8) {
    // Sized to the UTF-8 byte count, which is never less than the number of UTF-16 units the text
    // needs; a failed conversion gives length 0 and so an empty string.
    std::wstring text(utf8.size(), L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                             text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

COLORREF colourRef(vodavav::Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

LRESULT colours(HDC dc, HWND control) {
    const auto found = g_window.colours.find(control);
    // Unknown controls and platform-coloured ones get 0, which leaves them to the system's default
    // colours.
    if (found == g_window.colours.end() || found->second == vodavav::Colours::Platform) {
        return 0;
    }
    const bool list = found->second == vodavav::Colours::List;
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkColor(dc, colourRef(list ? vodavav::kListColour : vodavav::kWindowColour));
    // White text on the list or window colour; the returned brush paints the control's background.
    return reinterpret_cast<LRESULT>(list ? g_window.listBrush : g_window.windowBrush);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // A zero brush falls through to the default handling.
        if (const LRESULT brush =
                colours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
            return brush;
        }
        break;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A group box hands its controls' colour requests to the window, as a dialog's do, and fills
// its inside with the window's colour: the window does not draw beneath its controls.
LRESULT CALLBACK groupBoxProc(HWND group, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // A group box's controls send their colour requests to the group box; passing them on to
        // the top window puts them through the same colour table as every other control.
        return ::SendMessageW(::GetAncestor(group, GA_ROOT), message, wParam, lParam);
    }
    if (message == WM_ERASEBKGND) {
        RECT inside;
        ::GetClientRect(group, &inside);
        ::FillRect(reinterpret_cast<HDC>(wParam), &inside, g_window.windowBrush);
        // Returning 1 tells the system that the background is already erased.
        return 1;
    }
    return ::DefSubclassProc(group, message, wParam, lParam);
}

HWND create(const wchar_t* windowClass, const std::wstring& text, DWORD style, HWND parent,
            vodavav::Rect place, vodavav::Colours colours, DWORD exStyle = 0) {
    // The place is given in table units and scaled here, so callers pass the table's bounds
    // unchanged.
    const HWND control = ::CreateWindowExW(
        exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
        scaled(place.left), scaled(place.top), scaled(place.width), scaled(place.height), parent,
        nullptr, nullptr, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_window.font), FALSE);
    // Every control made through create is entered in the colour table.
    g_window.colours[control] = colours;
    return control;
}

void addChoices(HWND list, vodavav::Id id) {
    for (const std::string_view choice : vodavav::descriptor(id).choices) {
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(choice).c_str()));
    }
}

HWND makeGroupBox(const std::wstring& title, HWND parent, const ControlRow& row) {
    // WS_EX_CONTROLPARENT lets keyboard navigation move into the group's children.
    const HWND group = create(WC_BUTTONW, title, BS_GROUPBOX, parent, row.bounds, row.colours,
                              WS_EX_CONTROLPARENT);
    ::SetWindowSubclass(group, groupBoxProc, 0, 0);
    return group;
}

void makeRadioButtons(const ControlRow& row, HWND group) {
    // The client rectangle is already in pixels after scaling, so the places worked out from it
    // are used without scaling them again.
    RECT box;
    ::GetClientRect(group, &box);
    const HDC dc = ::GetDC(group);
    const HGDIOBJ old = ::SelectObject(dc, g_window.font);
    SIZE line{};
    ::GetTextExtentPoint32W(dc, L"Ag", 2, &line);
    ::SelectObject(dc, old);
    ::ReleaseDC(group, dc);
    const std::span<const std::string_view> choices = vodavav::descriptor(*row.option).choices;
    const std::vector<vodavav::Rect> places = vodavav::radioButtonPlaces(
        {box.right, box.bottom}, static_cast<int>(choices.size()), row.columns, line.cy);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const HWND button = ::CreateWindowExW(0, WC_BUTTONW, wide(choices[i]).c_str(),
                                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                                                  BS_RADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                              places[i].left, places[i].top, places[i].width,
                                              places[i].height, group, nullptr, nullptr, nullptr);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(g_window.font), FALSE);
        g_window.colours[button] = row.colours;
    }
}

HWND makeControl(const ControlRow& row, HWND parent) {
    switch (row.kind) {
    case ControlKind::Picture:
        return nullptr;
    case ControlKind::DriveList:
    case ControlKind::DropDownList: {
        // Made at the height of the list it drops.
        vodavav::Rect dropped = row.bounds;
        dropped.height *= 10;
        const HWND list =
            create(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL, parent, dropped, row.colours);
        // A drive list has no option and stays empty; a drop-down list shows its first choice.
        if (row.option) {
            addChoices(list, *row.option);
            ::SendMessageW(list, CB_SETCURSEL, 0, 0);
        }
        return list;
    }
    case ControlKind::DirectoryList:
        return create(WC_LISTBOXW, L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, parent,
                      row.bounds, row.colours, WS_EX_CLIENTEDGE);
    case ControlKind::FileList:
        return create(WC_LISTBOXW, L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER,
                      parent, row.bounds, row.colours);
    // Created at its table place and then shrunk or grown to its text, measured in the window
    // font.
    case ControlKind::Label: {
        // Sized to its text, from its place.
        const std::wstring text = wide(row.text);
        const HWND label =
            create(WC_STATICW, text, SS_LEFT | SS_NOPREFIX, parent, row.bounds, row.colours);
        const HDC dc = ::GetDC(label);
        const HGDIOBJ old = ::SelectObject(dc, g_window.font);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        ::SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return label;
    }
    case ControlKind::GroupBox:
        return makeGroupBox(wide(row.text), parent, row);
    case ControlKind::RadioGroup: {
        const HWND group =
            makeGroupBox(wide(vodavav::descriptor(*row.option).caption), parent, row);
        makeRadioButtons(row, group);
        return group;
    }
    case ControlKind::CheckBox:
        return create(WC_BUTTONW, wide(vodavav::descriptor(*row.option).caption), BS_CHECKBOX,
                      parent, row.bounds, row.colours);
    case ControlKind::TrackBar: {
        const HWND bar = create(TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, parent,
                                row.bounds, row.colours);
        ::SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, vodavav::kPositionMax));
        ::SendMessageW(bar, TBM_SETTICFREQ, 1, 0);
        return bar;
    }
    case ControlKind::PushButton:
        return create(WC_BUTTONW, wide(row.text), BS_PUSHBUTTON, parent, row.bounds, row.colours);
    }
    return nullptr;
}

// A new control goes beneath its siblings: made from the topmost down, they stack as the table
// says.
void makeChildren(std::string_view parent, HWND parentWindow) {
    for (const ControlRow* row : vodavav::stackedFromTop(parent)) {
        const HWND control = makeControl(*row, parentWindow);
        // Group boxes get their children made inside them; a radio group's buttons come from
        // makeRadioButtons instead.
        if (row->kind == ControlKind::GroupBox) {
            makeChildren(row->name, control);
        }
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ::SetProcessDPIAware();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    const HDC screen = ::GetDC(nullptr);
    // The vertical density of the screen sets the scale of every size and of the font.
    g_window.dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // A negative height asks for the character height: 8 points at the screen's density, for
    // example -11 pixels at 96 dpi.
    g_window.font = ::CreateFontW(-::MulDiv(8, g_window.dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    // Both brushes are kept for the whole run; the colour handlers return them on every request.
    g_window.windowBrush = ::CreateSolidBrush(colourRef(vodavav::kWindowColour));
    g_window.listBrush = ::CreateSolidBrush(colourRef(vodavav::kListColour));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // The window's own background takes the window colour, showing between its controls.
    windowClass.hbrBackground = g_window.windowBrush;
    windowClass.lpszClassName = L"ControlsWindow";
    ::RegisterClassW(&windowClass);
    // The screen's size is brought back to table units for the placement, and the result is scaled
    // again for the window.
    const vodavav::Point place =
        vodavav::mainWindowPlacement({::MulDiv(::GetSystemMetrics(SM_CXSCREEN), 96, g_window.dpi),
                                      ::MulDiv(::GetSystemMetrics(SM_CYSCREEN), 96, g_window.dpi)});
    const HWND window = ::CreateWindowExW(
        0, L"ControlsWindow", L"controls", WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN,
        scaled(place.left), scaled(place.top), scaled(vodavav::kMainClientSize.width),
        scaled(vodavav::kMainClientSize.height), nullptr, nullptr, instance, nullptr);
    makeChildren(vodavav::kMainWindowName, window);
    ::ShowWindow(window, SW_SHOW);
    MSG message;
    // The loop ends at WM_QUIT, which is posted on WM_DESTROY, and also when GetMessageW fails
    // with -1.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
