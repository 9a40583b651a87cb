/*
 * Fills the combo box with one entry per root, each named the way file names are shown, and
 * reports only changes the user makes; showEntry changes the entry silently.
 */
#include "drivecombobox.h"

#include "filelistmodel.h"

#include <QSignalBlocker>

namespace vodavav::qt {

DriveComboBox::DriveComboBox(const std::vector<std::string>& roots, QWidget* parent)
    : QComboBox(parent) {
    for (const std::string& root : roots) {
        addItem(displayName(root));
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means no entry is current, which is not a choice.
        if (i >= 0) {
            emit driveChosen(i);
        }
    });
}

void DriveComboBox::showEntry(int entry) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(entry);
}

} // namespace vodavav::qt
