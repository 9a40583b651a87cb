/*
 * Paints the entries of owner-drawn lists. Each entry is painted in four steps: the whole entry is
 * filled with the list brush, the selection highlight is laid over the marked part, the text is
 * drawn on a transparent background, and a focus rectangle goes around the marked part. The brush
 * and the two folder bitmaps are made once in the constructor and deleted in the destructor, so
 * the painter must outlive every list it draws for.
 */
#include "listpainter.h"

#include "browser.h"
#include "pictures_win.h"
#include "windowlayout.h"

namespace vodavav::win32 {

ListPainter::ListPainter(const Scale& scale)
    : m_scale(scale), m_listBrush(::CreateSolidBrush(colourRef(kListColour))),
      m_folderOpen(pictureBitmap(kFolderOpenDrawing, scale.dpi())),
      m_folderClosed(pictureBitmap(kFolderClosedDrawing, scale.dpi())) {}

ListPainter::~ListPainter() {
    ::DeleteObject(m_listBrush);
    ::DeleteObject(m_folderOpen);
    ::DeleteObject(m_folderClosed);
}

void ListPainter::drawEmpty(const DRAWITEMSTRUCT& item) {
    // Nothing is filled here. Only the focus rectangle shows, and it spans the whole item
    // rectangle.
    if ((item.itemState & ODS_FOCUS) != 0) {
        ::DrawFocusRect(item.hDC, &item.rcItem);
    }
}

void ListPainter::drawFile(const DRAWITEMSTRUCT& item, const std::wstring& text) const {
    // The file list's entry is marked whole.
    drawBackground(item, item.rcItem);
    drawText(item, text, item.rcItem, item.rcItem.left + m_scale(2));
}

void ListPainter::drawFolder(const DRAWITEMSTRUCT& item, const FolderEntry& folder) const {
    // A folder's entry is marked from its indent on.
    RECT marked = item.rcItem;
    // Each level moves the marked area right by one scaled indent step. At level 0 the marked area
    // starts at the entry's left edge.
    marked.left += m_scale(folder.level * kFolderIndentStep);
    const Drawing& drawing = folder.ancestor ? kFolderOpenDrawing : kFolderClosedDrawing;
    // The picture starts 2 unscaled pixels past the indent, so it lies inside the marked area.
    const int left = item.rcItem.left + m_scale(2 + folder.level * kFolderIndentStep);
    const int width = m_scale(drawing.size.width);
    drawBackground(item, marked);
    const int height = m_scale(drawing.size.height);
    // Centres the picture vertically. For example, a 20-pixel entry with a 16-pixel picture gives
    // top = entry top + 2.
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - height) / 2;
    const HDC source = ::CreateCompatibleDC(item.hDC);
    // AlphaBlend can only read a bitmap that is selected into a device context. The previous
    // object is put back before DeleteDC, so the bitmap stays with the painter for the next entry.
    // AC_SRC_ALPHA expects premultiplied pixels.
    const HGDIOBJ old = ::SelectObject(source, folder.ancestor ? m_folderOpen : m_folderClosed);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(item.hDC, left, top, width, height, source, 0, 0, width, height, blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    // The text starts 4 scaled pixels after the picture's right edge.
    drawText(item, windowText(folder.name), marked, left + width + m_scale(4));
}

void ListPainter::drawBackground(const DRAWITEMSTRUCT& item, const RECT& marked) const {
    ::FillRect(item.hDC, &item.rcItem, m_listBrush);
    if ((item.itemState & ODS_SELECTED) != 0) {
        ::FillRect(item.hDC, &marked, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
}

void ListPainter::drawText(const DRAWITEMSTRUCT& item, const std::wstring& text, const RECT& marked,
                           int textLeft) const {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(255, 255, 255));
    RECT place = item.rcItem;
    place.left = textLeft;
    ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &place,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The focus rectangle is drawn last, over the text, and only around the marked part.
    if ((item.itemState & ODS_FOCUS) != 0) {
        ::DrawFocusRect(item.hDC, &marked);
    }
}

} // namespace vodavav::win32
