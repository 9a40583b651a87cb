#pragma once

#include "platform.h"
#include "winwindow.h"

#include <string_view>
#include <vector>

namespace vodavav {
struct ControlRow;
} // namespace vodavav

namespace vodavav::win32 {

// The main window's controls: each row of the window's table made with the system's own control,
// in its place, with its texts and choices, stacked as the table lays them; and Tab along the
// table's tab order.
class WindowControls {
public:
    WindowControls(HINSTANCE instance, const Scale& scale, HFONT font);

    // Makes every control of the table inside window; the drive list lists these volumes.
    void build(HWND window, std::vector<Volume> volumes);

    HWND control(std::string_view name) const;
    // The row of a control, of a radio group's button or of the list a drop-down list drops;
    // none for another window.
    const ControlRow* rowOf(HWND window) const;
    // The row of the control whose notifications carry this id, before its window exists.
    static const ControlRow* rowOfId(UINT id);
    // A radio group's buttons, in the order of its choices.
    static std::vector<HWND> buttonsOf(HWND group);
    // Fits a label to its text, from its place.
    void fitLabel(HWND label) const;
    // Moves the focus to the next control in the tab order (or the one before) that takes it.
    void moveFocus(bool forward) const;

private:
    void buildChildren(std::string_view parent);
    HWND makeControl(const ControlRow& row, HWND parent, DWORD tabStop);
    // The control of a row in its place; height, when given, instead of the row's.
    HWND create(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                const ControlRow& row, HWND parent, DWORD exStyle = 0, int height = 0);
    void makeRadioButtons(const ControlRow& row, HWND group);
    // The focus chain: the table's, a radio group one stop.
    void chainTabStops();
    // The control of a chain's entry that takes the focus.
    HWND tabStopOf(HWND entry) const;

    HINSTANCE m_instance;
    Scale m_scale;
    HFONT m_font;
    HWND m_window = nullptr;
    std::vector<Volume> m_volumes;
    std::vector<HWND> m_controls; // by the row's place in the table
    std::vector<HWND> m_tabChain;
};

} // namespace vodavav::win32
