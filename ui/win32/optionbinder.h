#pragma once

#include "optionset.h"

#include <windows.h>

#include <array>
#include <functional>
#include <vector>

namespace vodavav::win32 {

// Ties each option control to its option. A user's change goes to the option set, so its
// reactions run there; every change the option set reports is shown in the bound control. The
// controls are the kinds that never check or select by themselves, so a control always shows
// what the option set holds, and showing a value never comes back as a user's change.
class OptionBinder {
public:
    explicit OptionBinder(OptionSet& options);
    ~OptionBinder();
    OptionBinder(const OptionBinder&) = delete;
    OptionBinder& operator=(const OptionBinder&) = delete;

    void bindCheckBox(Id id, HWND box);
    // The group box and its radio buttons, in the order of the option's choices.
    void bindRadioGroup(Id id, HWND group, std::vector<HWND> buttons);
    // afterUserChange runs once the user's choice is in the option set.
    void bindList(Id id, HWND list, std::function<void()> afterUserChange = {});
    // The label shows the track bar's text (the frame-skip label); resize fits it to its text.
    void bindTrackBar(Id id, HWND bar, HWND label, std::function<void(HWND)> resize);

    // A control's WM_COMMAND or WM_HSCROLL: true when the control is an option's.
    bool command(HWND control, WORD code);
    bool scrolled(HWND bar);

private:
    struct Binding {
        HWND control = nullptr;
        std::vector<HWND> buttons; // a radio group's
        std::function<void()> showValue;
        std::function<void()> afterUserChange;
    };

    void add(Id id, Binding binding);
    void userChanged(Id id, int value);
    void changed(Id id, OptionSet::Change change);
    void showEnabled(const Binding& binding, bool enabled);
    void showLabel();
    // The option a control shows, and for a radio button its choice.
    bool find(HWND control, Id& id, int& choice) const;

    OptionSet& m_options;
    std::array<Binding, kControlCount> m_bindings;
    HWND m_label = nullptr;
    std::function<void(HWND)> m_resizeLabel;
};

} // namespace vodavav::win32
