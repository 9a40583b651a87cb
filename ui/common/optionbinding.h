#pragma once

#include "optionset.h"

#include <array>
#include <functional>
#include <string>

namespace vodavav {

// What a toolkit does for the option binding: it shows a value in an option's control, enables
// or disables the control, and shows the text of the label that belongs to an option.
class OptionControls {
public:
    virtual ~OptionControls() = default;
    virtual void showValue(Id id, int value) = 0;
    virtual void showEnabled(Id id, bool enabled) = 0;
    virtual void showLabel(Id id, const std::string& text) = 0;
};

// Ties each option control to its option. A user's change goes to the option set, so its
// reactions run there, and the control then shows what the set holds, also when it kept or
// clamped the value. Every change the option set reports (a value, an enabled flag, the
// frame-skip label) is shown in the control it belongs to. A toolkit shows values without
// reporting them back as a user's change.
class OptionBinding {
public:
    OptionBinding(OptionSet& options, OptionControls& controls);
    ~OptionBinding();
    OptionBinding(const OptionBinding&) = delete;
    OptionBinding& operator=(const OptionBinding&) = delete;

    // The option's control exists now: it shows the option's value, its enabled flag and, where
    // the option has one, its label.
    void bind(Id id);
    // The user set the option's control to value. For the filter, the file list follows.
    void userChanged(Id id, int value);
    // Runs after the user changed the filter.
    void onFilterChange(std::function<void()> filterChange);

private:
    void changed(Id id, OptionSet::Change change);

    OptionSet& m_options;
    OptionControls& m_controls;
    std::array<bool, kControlCount> m_bound{};
    std::function<void()> m_filterChange;
};

} // namespace vodavav
