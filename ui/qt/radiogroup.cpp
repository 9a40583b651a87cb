/*
 * Keeps the radio buttons in an exclusive QButtonGroup whose ids are the item indices, so that
 * value, setValue and button all work by index. Only a button becoming checked emits valueChanged,
 * and setValue blocks the group's signals. The buttons are placed by hand from radioButtonPlaces,
 * again after every resize and font change.
 */
#include "radiogroup.h"

#include "qtconvert.h"
#include "windowlayout.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QSignalBlocker>

#include <vector>

namespace vodavav::qt {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this)), m_columns(columns) {
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
    }
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Each switch toggles two buttons, one off and one on; only the one turned on reports, so
        // one choice emits once.
        if (checked) {
            emit valueChanged(id);
        }
    });
    arrangeButtons();
}

int RadioGroup::value() const {
    return m_buttons->checkedId();
}

void RadioGroup::setValue(int index) {
    const QSignalBlocker blocker(m_buttons);
    // An index with no button, such as -1, unchecks the current button instead.
    if (QAbstractButton* chosen = m_buttons->button(index)) {
        chosen->setChecked(true);
    } else if (QAbstractButton* current = m_buttons->checkedButton()) {
        // An exclusive group never lets its last checked button go.
        m_buttons->setExclusive(false);
        current->setChecked(false);
        m_buttons->setExclusive(true);
    }
}

QRadioButton* RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(m_buttons->button(index));
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        arrangeButtons();
    }
}

void RadioGroup::arrangeButtons() {
    const QList<QAbstractButton*> buttons = m_buttons->buttons();
    const std::vector<Rect> places = radioButtonPlaces(
        {width(), height()}, static_cast<int>(buttons.size()), m_columns, fontMetrics().height());
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The place at i goes to the button with id i, the item at index i.
        m_buttons->button(static_cast<int>(i))->setGeometry(qrect(places[i]));
    }
}

} // namespace vodavav::qt
