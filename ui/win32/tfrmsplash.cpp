/*
 * A modal popup that shows a picture. showModal creates the window and its picture child on first
 * use, places the window, disables the owner and runs its own message loop while m_open holds. A
 * click on the picture, Enter, Escape, Space and WM_CLOSE all lead to close. close only clears the
 * flag; showModal then hides the window instead of destroying it, so later calls reuse it. Only
 * the destructor destroys the window.
 */
#include "tfrmsplash.h"

#include "drawings.h"
#include "pictures_win.h"
#include "windowlayout.h"

namespace vodavav::win32 {

namespace {

constexpr wchar_t kSplashClass[] = L"TfrmSplash";
// The child's id lets handle tell the picture's notifications apart in WM_COMMAND.
constexpr int kImage1Id = 1;

// These are the character codes that WM_CHAR delivers for Enter, Escape and Space.
constexpr wchar_t enterCharacter = 13;
constexpr wchar_t escapeCharacter = 27;
constexpr wchar_t spaceCharacter = 32;

} // namespace

TfrmSplash::TfrmSplash(HINSTANCE instance, HWND owner) : m_instance(instance), m_owner(owner) {}

TfrmSplash::~TfrmSplash() {
    if (m_handle != nullptr) {
        ::DestroyWindow(m_handle);
    }
}

void TfrmSplash::create() {
    WNDCLASSW splashClass{};
    // If the class is already registered, RegisterClassW fails and the earlier registration stays
    // in use.
    splashClass.lpfnWndProc = windowProc;
    splashClass.hInstance = m_instance;
    splashClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    splashClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    splashClass.lpszClassName = kSplashClass;
    ::RegisterClassW(&splashClass);

    // The sizes are scaled once, at the screen DPI found when the window is created.
    const Scale scale(screenDpi());
    // The picture is drawn when the window is first shown: most runs never show it.
    m_handle =
        ::CreateWindowExW(0, kSplashClass, windowText(kSplashCaption).c_str(),
                          WS_POPUP | WS_SYSMENU, 0, 0, scale(kSplashClientSize.width),
                          scale(kSplashClientSize.height), m_owner, nullptr, m_instance, this);
    // Passing this as the creation parameter lets windowProc attach the object at WM_NCCREATE.
    const RECT image = scale.rect(kImage1Bounds);
    m_image1 = ::CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE, image.left,
                                 image.top, image.right - image.left, image.bottom - image.top,
                                 m_handle, reinterpret_cast<HMENU>(kImage1Id), m_instance, nullptr);
    ::SendMessageW(m_image1, kSetPicture, 0,
                   reinterpret_cast<LPARAM>(pictureBitmap(kSplashDrawing, scale.dpi())));
}

void TfrmSplash::showModal() {
    if (m_handle == nullptr) {
        create();
    }
    RECT window;
    ::GetWindowRect(m_handle, &window);
    if (!m_place) {
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        // Centres the window on the screen, clamped at 0. For example, a 1920-pixel screen and a
        // 600-pixel window give x = 660. A window wider than the screen goes to x = 0.
        m_place = POINT{std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                        std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2)};
    }
    ::SetWindowPos(m_handle, nullptr, m_place->x, m_place->y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Modal: the owner takes no input until the window closes.
    ::EnableWindow(m_owner, FALSE);
    // The flag is set before any message is dispatched, so a close that arrives while the window
    // is being shown still ends the loop.
    m_open = true;
    ::ShowWindow(m_handle, SW_SHOW);
    ::SetForegroundWindow(m_handle);
    ::SetFocus(m_handle);
    MSG message;
    while (m_open) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT and -1 on error. The quit is posted again so the outer
        // loop ends too, with the quit's code, or 1 after an error.
        if (got <= 0) {
            // The run ends: the main loop sees the request too.
            ::PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The flag is cleared again for the path where the loop broke on a quit.
    m_open = false;
    // The owner takes input again before this window goes, so that it gets the activation.
    ::EnableWindow(m_owner, TRUE);
    ::ShowWindow(m_handle, SW_HIDE);
    ::SetForegroundWindow(m_owner);
}

void TfrmSplash::close() {
    m_open = false;
}

void TfrmSplash::Image1Click() {
    close();
}

void TfrmSplash::FormKeyPress(wchar_t key) {
    switch (key) {
    case enterCharacter:
    case escapeCharacter:
    case spaceCharacter:
        close();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK TfrmSplash::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before CreateWindowExW returns, so m_handle is set here for handle to use.
    // Messages that arrive before it find no object and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<TfrmSplash*>(create->lpCreateParams)->m_handle = window;
    }
    auto* splash = reinterpret_cast<TfrmSplash*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return splash != nullptr ? splash->handle(message, wParam, lParam)
                             : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TfrmSplash::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only the picture's click notification closes the window. Other commands are consumed
        // with no effect.
        if (LOWORD(wParam) == kImage1Id && HIWORD(wParam) == kPictureClicked) {
            Image1Click();
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        // The picture child is painted on black.
        return reinterpret_cast<LRESULT>(::GetStockObject(BLACK_BRUSH));
    case WM_CHAR:
        // These characters come from TranslateMessage in showModal's loop.
        FormKeyPress(static_cast<wchar_t>(wParam));
        return 0;
    case WM_CLOSE:
        // The window manager's close, or Alt+F4: the window goes as a key would close it.
        close();
        return 0;
    default:
        return ::DefWindowProcW(m_handle, message, wParam, lParam);
    }
}

} // namespace vodavav::win32
