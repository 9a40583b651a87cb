#pragma once

#include "winwindow.h"

#include <optional>

namespace vodavav::win32 {

// The splash window: our drawing, frameless, modal to its owner. A click on the picture, Enter,
// Escape or Space close it; other keys do not. It shows centred on the screen the first time and
// at the same place later.
class TfrmSplash {
public:
    TfrmSplash(HINSTANCE instance, HWND owner);
    ~TfrmSplash();
    TfrmSplash(const TfrmSplash&) = delete;
    TfrmSplash& operator=(const TfrmSplash&) = delete;

    // Shows the window and returns once it is closed.
    void showModal();

    void Image1Click();
    // A typed character: Enter, Escape and Space close the window.
    void FormKeyPress(wchar_t key);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    void close();

    HINSTANCE m_instance;
    HWND m_owner;
    HWND m_handle = nullptr;
    HWND m_image1 = nullptr;
    std::optional<POINT> m_place;
    bool m_open = false;
};

} // namespace vodavav::win32
