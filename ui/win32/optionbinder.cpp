/*
 * Ties each option to its Win32 controls. bind records the control, the radio buttons and the
 * label in the slot for the option's id, then hands the id to the option binding. Notifications
 * come in through command and scrolled. A linear search matches them to an option, and they go to
 * the binding as the user's change. The binding updates the controls by calling back through
 * showValue, showEnabled and showLabel.
 */
#include "optionbinder.h"

#include "winwindow.h"

#include <commctrl.h>

namespace vodavav::win32 {

OptionBinder::OptionBinder(OptionSet& options, std::function<void(HWND)> fitLabel)
    : m_options(options), m_fitLabel(std::move(fitLabel)), m_binding(options, *this) {}

void OptionBinder::bind(const ControlRow& row, HWND control, std::vector<HWND> buttons,
                        HWND label) {
    const Id id = *row.option;
    // Binding the same id again replaces its slot. The slot is filled before the binding hears of
    // the id, so any show call the binding makes finds the controls.
    m_bound[index(id)] = {control, row.kind, std::move(buttons), label};
    m_binding.bind(id);
}

void OptionBinder::onFilterChange(std::function<void()> filterChange) {
    m_binding.onFilterChange(std::move(filterChange));
}

bool OptionBinder::find(HWND control, Id& id, int& choice) const {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const Bound& b = m_bound[i];
        if (b.control == control) {
            id = static_cast<Id>(i);
            // A choice of -1 marks the option's own control rather than one of its radio buttons.
            choice = -1;
            return true;
        }
        for (std::size_t k = 0; k < b.buttons.size(); ++k) {
            if (b.buttons[k] == control) {
                id = static_cast<Id>(i);
                choice = static_cast<int>(k);
                return true;
            }
        }
    }
    return false;
}

bool OptionBinder::command(HWND control, WORD code) {
    Id id{};
    int choice = -1;
    if (!find(control, id, choice)) {
        return false;
    }
    if (choice >= 0) {
        if (code == BN_CLICKED) {
            // A radio button sends its position in the group as the option's value.
            m_binding.userChanged(id, choice);
        }
    } else if (code == BN_CLICKED) {
        // The new value comes from the option set, not from the button, since these buttons never
        // check themselves. Checked becomes 0 and unchecked becomes 1.
        m_binding.userChanged(id, m_options.checked(id) ? 0 : 1);
    } else if (code == CBN_SELCHANGE) {
        // When nothing is selected, CB_GETCURSEL returns -1, and that value is passed on
        // unchanged.
        m_binding.userChanged(id, static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)));
    }
    return true;
}

bool OptionBinder::scrolled(HWND bar) {
    Id id{};
    int choice = -1;
    if (!find(bar, id, choice)) {
        return false;
    }
    // The track bar tells of every move of its thumb, also of one that ends where it began.
    const int position = static_cast<int>(::SendMessageW(bar, TBM_GETPOS, 0, 0));
    // For example, a thumb dragged away from 5 and released back at 5 reports no change.
    if (position != m_options.value(id)) {
        m_binding.userChanged(id, position);
    }
    return true;
}

void OptionBinder::showValue(Id id, int value) {
    const Bound& b = m_bound[index(id)];
    switch (b.kind) {
    case ControlKind::CheckBox:
        ::SendMessageW(b.control, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlKind::RadioGroup:
        // A value outside the choices checks none.
        for (std::size_t i = 0; i < b.buttons.size(); ++i) {
            ::SendMessageW(b.buttons[i], BM_SETCHECK,
                           static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        break;
    case ControlKind::DropDownList:
        // An index outside the list shows nothing, as the option set holds it.
        ::SendMessageW(b.control, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
        break;
    case ControlKind::TrackBar:
        ::SendMessageW(b.control, TBM_SETPOS, TRUE, value);
        break;
    default:
        break;
    }
}

void OptionBinder::showEnabled(Id id, bool enabled) {
    const Bound& b = m_bound[index(id)];
    ::EnableWindow(b.control, enabled ? TRUE : FALSE);
    for (const HWND button : b.buttons) {
        ::EnableWindow(button, enabled ? TRUE : FALSE);
    }
    ::InvalidateRect(b.control, nullptr, TRUE);
}

void OptionBinder::showLabel(Id id, const std::string& text) {
    if (const HWND label = m_bound[index(id)].label) {
        ::SetWindowTextW(label, windowText(text).c_str());
        // After the text changes, the label is refitted to its new text.
        m_fitLabel(label);
    }
}

} // namespace vodavav::win32
