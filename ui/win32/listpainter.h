#pragma once

#include "winwindow.h"

#include <string>

namespace vodavav {
struct FolderEntry;
} // namespace vodavav

namespace vodavav::win32 {

// Draws the entries of the owner-drawn file and directory lists: white on the lists' colour,
// the marked entry in the system's highlight, a folder with its open or closed picture at its
// indent.
class ListPainter {
public:
    explicit ListPainter(const Scale& scale);
    ~ListPainter();
    ListPainter(const ListPainter&) = delete;
    ListPainter& operator=(const ListPainter&) = delete;

    HBRUSH listBrush() const { return m_listBrush; }
    // An entry of the file list.
    void drawFile(const DRAWITEMSTRUCT& item, const std::wstring& text) const;
    // An entry of the directory list.
    void drawFolder(const DRAWITEMSTRUCT& item, const FolderEntry& folder) const;
    // An empty list with the focus: only the focus mark.
    static void drawEmpty(const DRAWITEMSTRUCT& item);

private:
    // marked: where the selection and the focus mark go; textLeft: where the text starts.
    void drawBackground(const DRAWITEMSTRUCT& item, const RECT& marked) const;
    void drawText(const DRAWITEMSTRUCT& item, const std::wstring& text, const RECT& marked,
                  int textLeft) const;

    Scale m_scale;
    HBRUSH m_listBrush;
    HBITMAP m_folderOpen;
    HBITMAP m_folderClosed;
};

} // namespace vodavav::win32
