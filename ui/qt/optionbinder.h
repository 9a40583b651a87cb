#pragma once

#include "optionbinding.h"

#include <QMetaObject>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QWidget;

namespace vodavav::qt {

class RadioGroup;

// The option binding's Qt side: which widget shows which option, the widgets' signals turned
// into the user's changes, and values shown with the widget's signals blocked, so that showing
// a value never comes back as a user's change.
class OptionBinder : public OptionControls {
public:
    explicit OptionBinder(OptionSet& options);
    ~OptionBinder() override;
    OptionBinder(const OptionBinder&) = delete;
    OptionBinder& operator=(const OptionBinder&) = delete;

    void bind(Id id, QCheckBox* box);
    void bind(Id id, RadioGroup* group);
    void bind(Id id, QComboBox* list);
    // The label shows the slider's text (the frame-skip label).
    void bind(Id id, QSlider* slider, QLabel* label);
    // Runs after the user changed the filter.
    void onFilterChange(std::function<void()> filterChange);

    void showValue(Id id, int value) override;
    void showEnabled(Id id, bool enabled) override;
    void showLabel(Id id, const std::string& text) override;

private:
    void add(Id id, QWidget* widget, QMetaObject::Connection connection);

    OptionBinding m_binding;
    std::array<QWidget*, kControlCount> m_widgets{};
    std::array<QLabel*, kControlCount> m_labels{};
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace vodavav::qt
