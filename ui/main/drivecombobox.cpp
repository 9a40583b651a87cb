/*
 * Fills the box with one entry per volume root and turns the user's choice into a directory to
 * enter, while following the current directory without signalling.
 */
#include "drivecombobox.h"

#include "filelistmodel.h"

#include <QSignalBlocker>

namespace vodavav {

DriveComboBox::DriveComboBox(std::vector<std::string> volumes, QWidget* parent)
    : QComboBox(parent), m_drives(std::move(volumes)) {
    for (const std::string& volume : m_drives.roots()) {
        addItem(displayName(volume));
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) {
            emit driveChosen(m_drives.chosen(static_cast<std::size_t>(i)));
        }
    });
}

void DriveComboBox::showDirectory(const std::string& directory) {
    const int i = m_drives.showDirectory(directory);
    // Blocked so that following the directory emits no driveChosen: only the user's choices do.
    const QSignalBlocker blocker(this);
    setCurrentIndex(i);
}

} // namespace vodavav
