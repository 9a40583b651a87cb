#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace vodavav::qt {

// The drive list: one entry per volume (a mount point), each shown as it is.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    DriveComboBox(const std::vector<std::string>& roots, QWidget* parent);
    // Shows the entry, -1 for none, without reporting it as the user's choice.
    void showEntry(int entry);

signals:
    // The user chose the volume of this entry.
    void driveChosen(int entry);
};

} // namespace vodavav::qt
