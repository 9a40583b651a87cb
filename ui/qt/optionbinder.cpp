/*
 * Ties each option id to one widget, and a slider's id also to a label. Every bound widget's
 * change signal feeds the binding's userChanged, and the binding calls showValue, showEnabled and
 * showLabel back to update the widgets. showEnabled uses the widget pointer directly, so an id
 * must be bound before the binding enables or disables it.
 */
#include "optionbinder.h"

#include "qtconvert.h"
#include "radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace vodavav::qt {

OptionBinder::OptionBinder(OptionSet& options) : m_binding(options, *this) {}

// The lambdas capture this but live as long as their widgets, so they are cut loose before the
// binder goes.
OptionBinder::~OptionBinder() {
    for (const QMetaObject::Connection& connection : m_connections) {
        QObject::disconnect(connection);
    }
}

void OptionBinder::onFilterChange(std::function<void()> filterChange) {
    m_binding.onFilterChange(std::move(filterChange));
}

// The widget is stored before the binding hears of the id, so that anything shown for the id at
// once finds it.
void OptionBinder::add(Id id, QWidget* widget, QMetaObject::Connection connection) {
    m_widgets[index(id)] = widget;
    m_connections.push_back(std::move(connection));
    m_binding.bind(id);
}

void OptionBinder::bind(Id id, QCheckBox* box) {
    // Checked reaches the binding as 1, unchecked as 0.
    add(id, box, QObject::connect(box, &QCheckBox::toggled, box, [this, id](bool on) {
            m_binding.userChanged(id, on ? 1 : 0);
        }));
}

void OptionBinder::bind(Id id, RadioGroup* group) {
    add(id, group, QObject::connect(group, &RadioGroup::valueChanged, group, [this, id](int i) {
            m_binding.userChanged(id, i);
        }));
}

void OptionBinder::bind(Id id, QComboBox* list) {
    // The index goes through as it is, -1 included.
    add(id, list, QObject::connect(list, &QComboBox::currentIndexChanged, list, [this, id](int i) {
            m_binding.userChanged(id, i);
        }));
}

void OptionBinder::bind(Id id, QSlider* slider, QLabel* label) {
    // Only sliders store a label; every other id keeps a null label, which showLabel skips.
    m_labels[index(id)] = label;
    add(id, slider, QObject::connect(slider, &QSlider::valueChanged, slider, [this, id](int v) {
            m_binding.userChanged(id, v);
        }));
}

void OptionBinder::showValue(Id id, int value) {
    QWidget* widget = m_widgets[index(id)];
    const QSignalBlocker blocker(widget);
    // The widget's class picks the setter; an unbound id holds a null widget, which matches none
    // of them.
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(value != 0);
    } else if (auto* group = qobject_cast<RadioGroup*>(widget)) {
        group->setValue(value);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // An index outside the list shows nothing, as the option set holds it.
        list->setCurrentIndex(value);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        slider->setValue(value);
    }
}

void OptionBinder::showEnabled(Id id, bool enabled) {
    m_widgets[index(id)]->setEnabled(enabled);
}

void OptionBinder::showLabel(Id id, const std::string& text) {
    if (QLabel* label = m_labels[index(id)]) {
        label->setText(qtext(text));
        // The label is resized to fit its new text.
        label->adjustSize();
    }
}

} // namespace vodavav::qt
