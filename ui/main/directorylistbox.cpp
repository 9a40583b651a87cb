#include "directorylistbox.h"

#include "drawings.h"
#include "filelist.h"
#include "filelistmodel.h"
#include "listentrydelegate.h"
#include "pictures.h"
#include "qtconvert.h"
#include "windowlayout.h"

#include <QByteArray>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace vodavav {

namespace {

constexpr int kIndentStep = 8;
constexpr int kPathRole = Qt::UserRole;

// The directory as the list shows it: absolute, with "." and ".." taken out of the text.
fs::path shownPath(const std::string& directory) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(directory, ec);
    return (ec ? fs::path(directory) : absolute).lexically_normal();
}

// Our own folders, at every density they were drawn for when the program was built: no picture
// file is decoded, and no image plugin is looked for, while the window opens.
QIcon folderIcon(const Drawing& drawing) {
    QIcon icon;
    for (const int ratio : kBakedRatios) {
        icon.addPixmap(picture(drawing, ratio));
    }
    return icon;
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new ListEntryDelegate(kDirectoryEntryHeight, kIndentStep, this));
    setUniformItemSizes(true);
    setIconSize(qsize(kFolderOpenDrawing.size));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(NoEditTriggers);
    connect(this, &QListWidget::activated, this,
            [this](const QModelIndex& index) { emit openRequested(entryPath(index.row())); });
}

void DirectoryListBox::showDirectory(const std::string& directory) {
    const fs::path normal = shownPath(directory);
    // The file list's read with a mask that takes no file: its subdirectories only. An
    // unreadable directory shows none.
    FileList subdirectories;
    try {
        subdirectories.setDirectory(normal.native());
    } catch (const DirectoryError&) {
    }
    show(normal, subdirectories);
}

void DirectoryListBox::showDirectory(const std::string& directory, const FileList& files) {
    // Taking ".." out of the text names another directory than the system's reading of it
    // when the part before is a link; the file list read the system's.
    const fs::path given(directory);
    const bool sameDirectory =
        std::none_of(given.begin(), given.end(), [](const fs::path& part) { return part == ".."; });
    if (files.directory() != directory || !sameDirectory) {
        showDirectory(directory);
        return;
    }
    show(shownPath(directory), files);
}

void DirectoryListBox::show(const fs::path& normal, const FileList& subdirectories) {
    std::vector<std::pair<std::string, std::string>> ancestors; // name shown, path
    fs::path built;
    for (const fs::path& part : normal) {
        if (part.empty()) {
            continue; // the trailing separator of "/a/b/"
        }
        built /= part;
        ancestors.emplace_back(part.native(), built.native());
    }

    clear();
    if (m_openIcon.isNull()) {
        m_openIcon = folderIcon(kFolderOpenDrawing);
        m_closedIcon = folderIcon(kFolderClosedDrawing);
    }
    const QIcon& open = m_openIcon;
    const QIcon& closed = m_closedIcon;
    const auto addEntry = [this](const QIcon& icon, std::string_view name, const std::string& path,
                                 int level) {
        // Filled before it joins the list, so that the list hears of it once.
        auto item = std::make_unique<QListWidgetItem>(icon, displayName(name));
        item->setData(kPathRole, QByteArray::fromStdString(path));
        item->setData(ListEntryDelegate::IndentRole, level);
        addItem(item.release());
    };
    int level = 0;
    for (const auto& [name, path] : ancestors) {
        addEntry(open, name, path, level++);
    }
    setCurrentRow(count() - 1);
    for (std::size_t i = 0; i < subdirectories.subdirectoryCount(); ++i) {
        const std::string_view name = subdirectories.subdirectory(i);
        addEntry(closed, name, joinPath(normal.native(), name), level);
    }
    scrollToItem(currentItem());
}

std::string DirectoryListBox::entryPath(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry != nullptr ? entry->data(kPathRole).toByteArray().toStdString() : std::string();
}

} // namespace vodavav
