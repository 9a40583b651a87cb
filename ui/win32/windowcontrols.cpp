/*
 * Makes the main window's controls from the table that mainWindowControls returns, one child
 * window for each row, and maps between windows, ids and rows. build stores the window and the
 * volumes, sizes m_controls to the table, lets buildChildren walk the table from the main window
 * down, recursing into group boxes so their controls become their children, and then records the
 * tab chain. A control's id is kFirstControlId plus its row's place, and a radio button's id lies
 * in its group row's block above kFirstRadioId, so rowOf and rowOfId turn an id back into a row by
 * arithmetic. build must run before control, rowOf or moveFocus, which index the vectors it fills.
 */
#include "windowcontrols.h"

#include "pictures_win.h"
#include "windowlayout.h"

#include <commctrl.h>

#include <algorithm>

namespace vodavav::win32 {

namespace {

// Controls take the ids from here on, in the table's order; a radio group's buttons take
// kFirstRadioId + kRadioIdStep × (the group's place in the table) + the choice.
constexpr int kFirstControlId = 100;
// Any id at or above this is read as a radio button's, so plain control ids stay below it only
// while the table has fewer than 900 rows.
constexpr int kFirstRadioId = 1000;
// Each group row gets a block of 16 ids; the buttons for row 5, choice 2, get 1000 + 16 × 5 + 2 =
// 1082, and (1082 − 1000) / 16 gives row 5 back.
constexpr int kRadioIdStep = 16;

// Pointer difference, so row must be an element of the table's own span, not a copy of one.
std::size_t rowIndex(const ControlRow& row) {
    return static_cast<std::size_t>(&row - mainWindowControls().data());
}

// Only the kind's own style: the callers add WS_TABSTOP, WS_BORDER and the child flags.
DWORD styleOf(const ControlRow& row) {
    switch (row.kind) {
    case ControlKind::Picture:
        return 0;
    case ControlKind::DriveList:
    case ControlKind::DropDownList:
        return CBS_DROPDOWNLIST | WS_VSCROLL;
    case ControlKind::DirectoryList:
    case ControlKind::FileList:
        // The entries are drawn from the launcher's lists, which the list box does not copy: a
        // folder of 100,000 files costs one count.
        // The window is asked what a typed character selects (WM_CHARTOITEM): type-ahead.
        return LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
               LBS_WANTKEYBOARDINPUT | WS_VSCROLL;
    case ControlKind::Label:
        return SS_LEFT | SS_NOPREFIX;
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        return 0;
    case ControlKind::CheckBox:
        return BS_CHECKBOX;
    case ControlKind::TrackBar:
        return TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS;
    case ControlKind::PushButton:
        return BS_PUSHBUTTON;
    }
    return 0;
}

// Picture and group classes are the ones that registerWindowClasses registers, which must have run
// before build.
const wchar_t* classOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Picture:
        return kPictureClass;
    case ControlKind::DriveList:
    case ControlKind::DropDownList:
        return WC_COMBOBOXW;
    case ControlKind::DirectoryList:
    case ControlKind::FileList:
        return WC_LISTBOXW;
    case ControlKind::Label:
        return WC_STATICW;
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        return kGroupBoxClass;
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
        return WC_BUTTONW;
    case ControlKind::TrackBar:
        return TRACKBAR_CLASSW;
    }
    return WC_STATICW;
}

} // namespace

WindowControls::WindowControls(HINSTANCE instance, const Scale& scale, HFONT font)
    : m_instance(instance), m_scale(scale), m_font(font) {}

void WindowControls::build(HWND window, std::vector<Volume> volumes) {
    m_window = window;
    m_volumes = std::move(volumes);
    // Every slot starts as null, so the scan in rowOf skips rows whose control is not made yet.
    m_controls.assign(mainWindowControls().size(), nullptr);
    buildChildren(kMainWindowName);
    // After the children, since the chain is read from m_controls.
    chainTabStops();
}

// Walks the children from the top down; each new child goes beneath its siblings, so this is their
// creation order.
std::vector<HWND> WindowControls::buttonsOf(HWND group) {
    std::vector<HWND> buttons;
    for (HWND button = ::GetWindow(group, GW_CHILD); button != nullptr;
         button = ::GetWindow(button, GW_HWNDNEXT)) {
        buttons.push_back(button);
    }
    return buttons;
}

const ControlRow* WindowControls::rowOfId(UINT id) {
    const std::span<const ControlRow> rows = mainWindowControls();
    if (id >= static_cast<UINT>(kFirstRadioId)) {
        // The group row, whichever of its buttons sent the id.
        return &rows[(id - kFirstRadioId) / kRadioIdStep];
    }
    // Ids below the first control id or past the table give nullptr.
    if (id >= static_cast<UINT>(kFirstControlId) && id - kFirstControlId < rows.size()) {
        return &rows[id - kFirstControlId];
    }
    return nullptr;
}

HWND WindowControls::create(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                            const ControlRow& row, HWND parent, DWORD exStyle, int height) {
    const RECT place = m_scale.rect(row.bounds);
    // The id sent with the control's notifications is kFirstControlId plus the row's place, which
    // rowOf and rowOfId read back.
    const HWND window = ::CreateWindowExW(
        exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
        place.left, place.top, place.right - place.left,
        height > 0 ? height : place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + rowIndex(row))), m_instance,
        nullptr);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    m_controls[rowIndex(row)] = window;
    return window;
}

void WindowControls::buildChildren(std::string_view parent) {
    // A group box's window is already in m_controls here, because its row is made before the
    // recursion into it.
    const HWND parentWindow = parent == kMainWindowName ? m_window : control(parent);
    // A new control goes beneath its siblings: made from the topmost down, they stack as the
    // table says.
    for (const ControlRow* row : stackedFromTop(parent)) {
        makeControl(*row, parentWindow, row->tabOrder == kNoTabStop ? 0 : WS_TABSTOP);
        // Only group boxes hold table rows; a radio group's buttons come from makeRadioButtons
        // instead.
        if (row->kind == ControlKind::GroupBox) {
            buildChildren(row->name);
        }
    }
}

void WindowControls::chainTabStops() {
    for (const ControlRow* row : tabChain()) {
        m_tabChain.push_back(m_controls[rowIndex(*row)]);
    }
}

HWND WindowControls::tabStopOf(HWND entry) const {
    // The classic radio group is one tab stop, unlike Qt's, where each button is one.
    if (::GetDlgCtrlID(entry) < kFirstControlId || rowOf(entry)->kind != ControlKind::RadioGroup) {
        return entry;
    }
    // A radio group is one stop: its checked button, else its first.
    const HWND first = ::GetWindow(entry, GW_CHILD);
    for (HWND button = first; button != nullptr; button = ::GetWindow(button, GW_HWNDNEXT)) {
        if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return button;
        }
    }
    return first;
}

void WindowControls::moveFocus(bool forward) const {
    const HWND focus = ::GetFocus();
    const auto count = static_cast<int>(m_tabChain.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        const HWND entry = m_tabChain[static_cast<std::size_t>(i)];
        // The last chain entry that is the focus or holds it wins, so a focused radio button
        // counts as its group's entry.
        if (entry == focus || ::IsChild(entry, focus)) {
            at = i;
        }
    }
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the sum non-negative before the modulo. With 5 entries and no focus
        // found, forward gives (−1 + 1 + 5) % 5 = 0, the first entry, and backward gives (5 − 1 +
        // 5) % 5 = 4, the last; from entry 4, forward wraps to 0. An empty chain runs no step.
        const int next =
            ((at < 0 && !forward ? count : at) + (forward ? step : -step) + count) % count;
        const HWND entry = m_tabChain[static_cast<std::size_t>(next)];
        // Disabled or hidden entries are skipped; after count steps the current entry is tried
        // last, and if none qualifies the focus stays.
        if (::IsWindowEnabled(entry) && ::IsWindowVisible(entry)) {
            ::SetFocus(tabStopOf(entry));
            return;
        }
    }
}

HWND WindowControls::makeControl(const ControlRow& row, HWND parent, DWORD tabStop) {
    const wchar_t* windowClass = classOf(row.kind);
    const DWORD style = styleOf(row);
    switch (row.kind) {
    case ControlKind::Picture: {
        const HWND picture = create(windowClass, windowText(row.text), style, row, parent);
        ::SendMessageW(picture, kSetPicture, 0,
                       reinterpret_cast<LPARAM>(pictureBitmap(*row.drawing, m_scale.dpi())));
        return picture;
    }
    case ControlKind::DriveList:
    case ControlKind::DropDownList: {
        // The height given is the dropped list's; the closed field keeps the table's height.
        const HWND list = create(windowClass, L"", style | tabStop, row, parent, 0,
                                 m_scale(row.bounds.height * 10));
        // CB_GETITEMHEIGHT with −1 reads the closed field's height; a row whose scaled height is
        // 21 gets a 15-pixel field, set only when it differs.
        const int field = m_scale(row.bounds.height) - 6;
        if (::SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) != field) {
            ::SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        }
        if (row.colours == Colours::List) {
            // The file browser's drop-down lists are flat: a plain field of their colour.
            makeFlat(list, colourRef(kListColour));
        }
        // Entries go in the order of m_volumes, so the list's entry i is volume i.
        if (row.kind == ControlKind::DriveList) {
            for (const Volume& volume : m_volumes) {
                ::SendMessageW(list, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(windowText(volume.shown).c_str()));
            }
        } else {
            // A drop-down list's entry i is its option's choice i; the row must carry an option.
            for (const std::string_view choice : descriptor(*row.option).choices) {
                ::SendMessageW(list, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(windowText(choice).c_str()));
            }
        }
        return list;
    }
    case ControlKind::DirectoryList:
        // The directory list keeps the sunken client edge that the file list drops.
        return create(windowClass, L"", style | tabStop, row, parent, WS_EX_CLIENTEDGE);
    case ControlKind::FileList:
        // Flat: one plain dark line instead of a sunken border.
        return create(windowClass, L"", style | tabStop | WS_BORDER, row, parent);
    case ControlKind::Label: {
        const HWND label = create(windowClass, windowText(row.text), style, row, parent);
        // The label's size follows its text in the window's font; the table's size is only the
        // starting one.
        fitLabel(label);
        return label;
    }
    case ControlKind::GroupBox:
        // WS_EX_CONTROLPARENT lets the system's dialog navigation reach the box's children.
        return create(windowClass, windowText(row.text), style, row, parent, WS_EX_CONTROLPARENT);
    case ControlKind::RadioGroup: {
        const HWND group = create(windowClass, windowText(descriptor(*row.option).caption), style,
                                  row, parent, WS_EX_CONTROLPARENT);
        // After the group exists, because the buttons are placed in its client area and measured
        // in its font.
        makeRadioButtons(row, group);
        return group;
    }
    case ControlKind::CheckBox:
        return create(windowClass, windowText(descriptor(*row.option).caption), style | tabStop,
                      row, parent);
    case ControlKind::TrackBar: {
        const HWND bar = create(windowClass, L"", style | tabStop, row, parent);
        ::SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, kPositionMax));
        ::SendMessageW(bar, TBM_SETLINESIZE, 0, 1);
        ::SendMessageW(bar, TBM_SETPAGESIZE, 0, 1);
        ::SendMessageW(bar, TBM_SETTICFREQ, 1, 0);
        return bar;
    }
    case ControlKind::PushButton:
        return create(windowClass, windowText(row.text), style | tabStop, row, parent);
    }
    return nullptr;
}

void WindowControls::makeRadioButtons(const ControlRow& row, HWND group) {
    const std::span<const std::string_view> choices = descriptor(*row.option).choices;
    RECT box;
    ::GetClientRect(group, &box);
    // The group's font was given by create, so this height is the font's, not the system's
    // default.
    const int textHeight = textExtent(group, L"Ag").cy;
    const std::vector<Rect> places = radioButtonPlaces(
        {box.right, box.bottom}, static_cast<int>(choices.size()), row.columns, textHeight);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // One tab stop for the group; the arrow keys move between its buttons.
        const DWORD first = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        // The same arithmetic as kFirstRadioId and kRadioIdStep describe, so rowOf maps each
        // button back to this row.
        const int id =
            kFirstRadioId + kRadioIdStep * static_cast<int>(rowIndex(row)) + static_cast<int>(i);
        const HWND button = ::CreateWindowExW(
            0, WC_BUTTONW, windowText(choices[i]).c_str(),
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_RADIOBUTTON | first, places[i].left,
            places[i].top, places[i].width, places[i].height, group,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }
}

HWND WindowControls::control(std::string_view name) const {
    // The name must be one of the table's rows.
    return m_controls[rowIndex(mainWindowControl(name))];
}

const ControlRow* WindowControls::rowOf(HWND window) const {
    const int id = ::GetDlgCtrlID(window);
    const std::span<const ControlRow> rows = mainWindowControls();
    if (id >= kFirstRadioId) {
        return &rows[static_cast<std::size_t>((id - kFirstRadioId) / kRadioIdStep)];
    }
    if (id >= kFirstControlId && static_cast<std::size_t>(id - kFirstControlId) < rows.size()) {
        const ControlRow& row = rows[static_cast<std::size_t>(id - kFirstControlId)];
        // The id alone could belong to some other window, so the row counts only when its stored
        // control is this very window.
        if (m_controls[rowIndex(row)] == window) {
            return &row;
        }
    }
    // The list a drop-down list drops is a window of its own: it takes its list's colours.
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        COMBOBOXINFO combo{};
        combo.cbSize = sizeof combo;
        if (m_controls[i] != nullptr &&
            (rows[i].kind == ControlKind::DriveList || rows[i].kind == ControlKind::DropDownList) &&
            ::GetComboBoxInfo(m_controls[i], &combo) && combo.hwndList == window) {
            return &rows[i];
        }
    }
    return nullptr;
}

void WindowControls::fitLabel(HWND label) const {
    const int length = ::GetWindowTextLengthW(label);
    // One extra character for the terminator GetWindowTextW writes, trimmed afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(label, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const SIZE size = textExtent(label, text);
    ::SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(label, nullptr, TRUE);
}

} // namespace vodavav::win32
