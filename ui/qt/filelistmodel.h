#pragma once

#include <QAbstractListModel>

#include <string_view>

namespace vodavav {
class FileList;
} // namespace vodavav

namespace vodavav::qt {

// The entries of the core's file list, for a view. The names stay the bytes the core holds;
// only their display is decoded.
class FileListModel : public QAbstractListModel {
public:
    FileListModel(const FileList& files, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The file list's entries are about to be replaced, and have been: the views hear of it
    // around the change. An end without a beginning does nothing.
    void beginChange();
    void endChange();

private:
    const FileList& m_files;
    bool m_changing = false;
};

// A file name for display: UTF-8, anything invalid shown as the replacement character, and
// control characters (a line break, a tab) as their visible pictures, so that the whole name
// shows on its one line.
QString displayName(std::string_view bytes);

} // namespace vodavav::qt
