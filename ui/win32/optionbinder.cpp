#include "optionbinder.h"

#include "winwindow.h"

#include <commctrl.h>

namespace vodavav::win32 {

OptionBinder::OptionBinder(OptionSet& options) : m_options(options) {
    m_options.setObserver([this](Id id, OptionSet::Change change) { changed(id, change); });
}

OptionBinder::~OptionBinder() {
    m_options.setObserver({});
}

void OptionBinder::add(Id id, Binding binding) {
    Binding& b = m_bindings[index(id)];
    b = std::move(binding);
    b.showValue();
    showEnabled(b, m_options.enabled(id));
}

void OptionBinder::bindCheckBox(Id id, HWND box) {
    add(id, {box,
             {},
             [this, id, box] {
                 ::SendMessageW(box, BM_SETCHECK,
                                m_options.checked(id) ? BST_CHECKED : BST_UNCHECKED, 0);
             },
             {}});
}

void OptionBinder::bindRadioGroup(Id id, HWND group, std::vector<HWND> buttons) {
    add(id, {group,
             buttons,
             [this, id, buttons] {
                 // A value outside the choices checks none.
                 const int value = m_options.value(id);
                 for (std::size_t i = 0; i < buttons.size(); ++i) {
                     ::SendMessageW(buttons[i], BM_SETCHECK,
                                    static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
                 }
             },
             {}});
}

void OptionBinder::bindList(Id id, HWND list, std::function<void()> afterUserChange) {
    // An index outside the list shows nothing, as the option set holds it.
    add(id, {list,
             {},
             [this, id, list] { ::SendMessageW(list, CB_SETCURSEL, m_options.value(id), 0); },
             std::move(afterUserChange)});
}

void OptionBinder::bindTrackBar(Id id, HWND bar, HWND label, std::function<void(HWND)> resize) {
    m_label = label;
    m_resizeLabel = std::move(resize);
    add(id, {bar,
             {},
             [this, id, bar] { ::SendMessageW(bar, TBM_SETPOS, TRUE, m_options.value(id)); },
             {}});
    showLabel();
}

bool OptionBinder::find(HWND control, Id& id, int& choice) const {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const Binding& b = m_bindings[i];
        if (b.control == control) {
            id = static_cast<Id>(i);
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
            userChanged(id, choice);
        }
    } else if (code == BN_CLICKED) {
        userChanged(id, m_options.checked(id) ? 0 : 1);
    } else if (code == CBN_SELCHANGE) {
        userChanged(id, static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)));
        if (const Binding& b = m_bindings[index(id)]; b.afterUserChange) {
            b.afterUserChange();
        }
    }
    return true;
}

bool OptionBinder::scrolled(HWND bar) {
    Id id{};
    int choice = -1;
    if (!find(bar, id, choice)) {
        return false;
    }
    const int position = static_cast<int>(::SendMessageW(bar, TBM_GETPOS, 0, 0));
    if (position != m_options.value(id)) {
        userChanged(id, position);
    }
    return true;
}

void OptionBinder::userChanged(Id id, int value) {
    m_options.setValue(id, value);
    // The control shows what the option set holds, also when it kept or clamped the value.
    if (const Binding& b = m_bindings[index(id)]; b.control != nullptr) {
        b.showValue();
    }
}

void OptionBinder::changed(Id id, OptionSet::Change change) {
    const Binding& b = m_bindings[index(id)];
    switch (change) {
    case OptionSet::Change::Value:
        if (b.control != nullptr) {
            b.showValue();
        }
        break;
    case OptionSet::Change::Enabled:
        if (b.control != nullptr) {
            showEnabled(b, m_options.enabled(id));
        }
        break;
    case OptionSet::Change::Label:
        showLabel();
        break;
    }
}

void OptionBinder::showEnabled(const Binding& binding, bool enabled) {
    ::EnableWindow(binding.control, enabled ? TRUE : FALSE);
    for (const HWND button : binding.buttons) {
        ::EnableWindow(button, enabled ? TRUE : FALSE);
    }
    ::InvalidateRect(binding.control, nullptr, TRUE);
}

void OptionBinder::showLabel() {
    if (m_label != nullptr) {
        ::SetWindowTextW(m_label, windowText(m_options.frameSkipLabel()).c_str());
        if (m_resizeLabel) {
            m_resizeLabel(m_label);
        }
    }
}

} // namespace vodavav::win32
