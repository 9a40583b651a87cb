#pragma once

#include "optionbinding.h"
#include "windowlayout.h"

#include <windows.h>

#include <array>
#include <functional>
#include <vector>

namespace vodavav::win32 {

// The option binding's Win32 side: which control shows which option, and the controls'
// notifications turned into the user's changes. The controls are the kinds that never check or
// select by themselves, so a control always shows what the option set holds, and showing a
// value never comes back as a user's change.
class OptionBinder : public OptionControls {
public:
    // fitLabel fits a label to its text.
    OptionBinder(OptionSet& options, std::function<void(HWND)> fitLabel);
    OptionBinder(const OptionBinder&) = delete;
    OptionBinder& operator=(const OptionBinder&) = delete;

    // The option's control of the table's row; a radio group's buttons in the order of its
    // choices; the label that shows the option's text, if any.
    void bind(const ControlRow& row, HWND control, std::vector<HWND> buttons, HWND label);
    // Runs after the user changed the filter.
    void onFilterChange(std::function<void()> filterChange);

    // A control's WM_COMMAND or WM_HSCROLL: true when the control is an option's.
    bool command(HWND control, WORD code);
    bool scrolled(HWND bar);

    void showValue(Id id, int value) override;
    void showEnabled(Id id, bool enabled) override;
    void showLabel(Id id, const std::string& text) override;

private:
    struct Bound {
        HWND control = nullptr;
        ControlKind kind = ControlKind::CheckBox;
        std::vector<HWND> buttons; // a radio group's
        HWND label = nullptr;
    };
    // The option a control shows, and for a radio button its choice.
    bool find(HWND control, Id& id, int& choice) const;

    OptionSet& m_options;
    std::function<void(HWND)> m_fitLabel;
    std::array<Bound, kControlCount> m_bound;
    OptionBinding m_binding;
};

} // namespace vodavav::win32
