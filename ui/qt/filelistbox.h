#pragma once

#include <QListView>

namespace vodavav::qt {

// The file list's view. It keeps its selection as a classic list box does: a click beside the
// entries, or a control click on the selected one, leaves the selected entry selected.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent);

signals:
    // Text typed in the list, for type-ahead.
    void typed(const QString& text);

protected:
    void keyboardSearch(const QString& search) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

} // namespace vodavav::qt
