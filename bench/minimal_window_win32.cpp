// The least a Win32 program does to show a window: the floor of the start-up timing under Wine.
// With --label the window holds one line of text as well, in the window font, to show what text
// alone costs at start-up.
#include "windowlayout.h"

#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"MinimalWindow";
    ::RegisterClassW(&windowClass);
    // The main window's size, so that both draw as many pixels.
    const HWND window = ::CreateWindowExW(
        0, L"MinimalWindow", L"minimal", WS_POPUP, 0, 0, vodavav::kMainClientSize.width,
        vodavav::kMainClientSize.height, nullptr, nullptr, instance, nullptr);
    if (std::wcscmp(arguments, L"--label") == 0) {
        const vodavav::Rect place = vodavav::mainWindowControl("lblNumberOfRoms").bounds;
        const HWND label = ::CreateWindowExW(
            0, L"STATIC", L"Number of Roms: 1000", WS_CHILD | WS_VISIBLE, place.left, place.top,
            place.width, place.height, window, nullptr, instance, nullptr);
        const HFONT font = ::CreateFontW(
            -11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ::ShowWindow(window, SW_SHOW);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
