#include "directorylistbox.h"

#include "browser.h"
#include "drawings.h"
#include "filelistmodel.h"
#include "listentrydelegate.h"
#include "pictures.h"
#include "qtconvert.h"
#include "windowlayout.h"

#include <memory>

namespace vodavav::qt {

namespace {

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
    setItemDelegate(new ListEntryDelegate(kDirectoryEntryHeight, kFolderIndentStep, this));
    setUniformItemSizes(true);
    setIconSize(qsize(kFolderOpenDrawing.size));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(NoEditTriggers);
    connect(this, &QListWidget::activated, this,
            [this](const QModelIndex& index) { emit openRequested(index.row()); });
}

void DirectoryListBox::keyboardSearch(const QString& search) {
    emit typed(search);
}

void DirectoryListBox::showFolders(const FolderEntries& folders) {
    clear();
    if (m_openIcon.isNull()) {
        m_openIcon = folderIcon(kFolderOpenDrawing);
        m_closedIcon = folderIcon(kFolderClosedDrawing);
    }
    for (const FolderEntry& folder : folders.entries) {
        // Filled before it joins the list, so that the list hears of it once.
        auto item = std::make_unique<QListWidgetItem>(folder.ancestor ? m_openIcon : m_closedIcon,
                                                      displayName(folder.name));
        item->setData(ListEntryDelegate::IndentRole, folder.level);
        addItem(item.release());
    }
    setCurrentRow(static_cast<int>(folders.current));
    scrollToItem(currentItem());
}

} // namespace vodavav::qt
