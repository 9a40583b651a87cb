#pragma once

#include <QListView>

namespace vodavav {

// The file list's view. It keeps its selection as a classic list box does: a click beside the
// entries, or a control click on the selected one, leaves the selected entry selected.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

} // namespace vodavav
