/*
 * Sends typed text out as a signal instead of running Qt's own type-ahead, and filters the view's
 * selection commands so that no click empties the selection.
 */
#include "filelistbox.h"

namespace vodavav::qt {

FileListBox::FileListBox(QWidget* parent) : QListView(parent) {}

void FileListBox::keyboardSearch(const QString& search) {
    emit typed(search);
}

QItemSelectionModel::SelectionFlags FileListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    // A click on no entry, or any command that would deselect or toggle, becomes NoUpdate, so the
    // selected entry stays selected.
    if (!index.isValid() ||
        command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

} // namespace vodavav::qt
