#include "filelistmodel.h"

#include "filelist.h"
#include "qtconvert.h"

namespace vodavav::qt {

namespace {

// Unicode's visible pictures of the control characters: U+2400 for NUL, then one for each code
// up to U+241F for US, and U+2421 for DEL.
constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

} // namespace

FileListModel::FileListModel(const FileList& files, QObject* parent)
    : QAbstractListModel(parent), m_files(files) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_files.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.parent().isValid() ||
        index.column() != 0 || index.row() >= rowCount()) {
        return {};
    }
    return displayName(m_files.entry(static_cast<std::size_t>(index.row())));
}

void FileListModel::beginChange() {
    if (!m_changing) {
        beginResetModel();
        m_changing = true;
    }
}

void FileListModel::endChange() {
    if (m_changing) {
        m_changing = false;
        endResetModel();
    }
}

QString displayName(std::string_view bytes) {
    QString name = qtext(bytes);
    for (QChar& c : name) {
        if (c.unicode() < 0x20) {
            c = QChar(char16_t(kControlPictures + c.unicode()));
        } else if (c.unicode() == 0x7f) {
            c = QChar(kDeletePicture);
        }
    }
    return name;
}

} // namespace vodavav::qt
