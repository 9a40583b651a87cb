#pragma once

#include <QIcon>
#include <QListWidget>

#include <string>

namespace vodavav {
struct FolderEntries;
} // namespace vodavav

namespace vodavav::qt {

// The classic directory list: the current directory's ancestors from the root down, each one
// step further in under an open folder, then its subdirectories one step further still under
// closed folders, sorted ignoring letter case. Double click or Enter opens an entry.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent);

    // Shows the entries, the current directory's marked.
    void showFolders(const FolderEntries& folders);

signals:
    // The entry in the row was opened: a double click or Enter.
    void openRequested(int row);
    // Text typed in the list, for type-ahead.
    void typed(const QString& text);

protected:
    void keyboardSearch(const QString& search) override;

private:
    QIcon m_openIcon;
    QIcon m_closedIcon;
};

} // namespace vodavav::qt
