/*
 * Draws each entry with the standard delegate, its left edge moved right by its indent, and gives
 * every entry the same fixed height.
 */
#include "listentrydelegate.h"

namespace vodavav::qt {

ListEntryDelegate::ListEntryDelegate(int height, int indentStep, QObject* parent)
    : QStyledItemDelegate(parent), m_height(height), m_indentStep(indentStep) {}

int ListEntryDelegate::indent(const QModelIndex& index) const {
    // An entry without IndentRole data reads as 0 and is not moved; level 2 with a step of 16
    // moves it 32 pixels.
    return index.data(IndentRole).toInt() * m_indentStep;
}

QSize ListEntryDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The width grows by the indent so that the moved text still fits, and the standard height is
    // replaced by the fixed one.
    return {QStyledItemDelegate::sizeHint(option, index).width() + indent(index), m_height};
}

void ListEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem moved = option;
    moved.rect.setLeft(moved.rect.left() + indent(index));
    QStyledItemDelegate::paint(painter, moved, index);
}

} // namespace vodavav::qt
