/*
 * Keeps option controls and the option set in step both ways. The constructor makes the binding
 * the set's observer, and the destructor clears it, so the set does not call a destroyed binding.
 * Reports for controls not yet bound are dropped, and bind shows the full state once the control
 * exists.
 */
#include "optionbinding.h"

#include "windowlayout.h"

namespace vodavav {

OptionBinding::OptionBinding(OptionSet& options, OptionControls& controls)
    : m_options(options), m_controls(controls) {
    m_options.setObserver([this](Id id, OptionSet::Change change) { changed(id, change); });
}

OptionBinding::~OptionBinding() {
    m_options.setObserver({});
}

void OptionBinding::onFilterChange(std::function<void()> filterChange) {
    m_filterChange = std::move(filterChange);
}

void OptionBinding::bind(Id id) {
    m_bound[index(id)] = true;
    m_controls.showValue(id, m_options.value(id));
    m_controls.showEnabled(id, m_options.enabled(id));
    if (labelShowing(id) != nullptr) {
        changed(id, OptionSet::Change::Label);
    }
}

// The control is shown again from the set, so a kept or clamped value replaces what the user
// chose; the filter callback then runs if one is set.
void OptionBinding::userChanged(Id id, int value) {
    m_options.setValue(id, value);
    if (m_bound[index(id)]) {
        m_controls.showValue(id, m_options.value(id));
    }
    if (id == Id::cbFilter && m_filterChange) {
        m_filterChange();
    }
}

void OptionBinding::changed(Id id, OptionSet::Change change) {
    if (!m_bound[index(id)]) {
        return;
    }
    switch (change) {
    case OptionSet::Change::Value:
        m_controls.showValue(id, m_options.value(id));
        break;
    case OptionSet::Change::Enabled:
        m_controls.showEnabled(id, m_options.enabled(id));
        break;
    case OptionSet::Change::Label:
        if (id == Id::tbFrameSkip) {
            m_controls.showLabel(id, m_options.frameSkipLabel());
        }
        break;
    }
}

} // namespace vodavav
