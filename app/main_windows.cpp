// vodavav: the launcher's window, on Windows.
#include "launcher.h"
#include "systemplatform.h"
#include "win32/messageboxes.h"
#include "win32/pictures_win.h"
#include "win32/tvemoxmain.h"
#include "win32/winwindow.h"
#include "wintext.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

// The hidden window that stands for the application: the main window is owned by it, which
// keeps the main window off the taskbar, and it carries the program's title and icon.
HWND createApplicationWindow(HINSTANCE instance) {
    WNDCLASSW application{};
    application.lpfnWndProc = ::DefWindowProcW;
    application.hInstance = instance;
    application.hIcon = vodavav::win32::programIcon(::GetSystemMetrics(SM_CXICON));
    application.lpszClassName = kApplicationClass;
    ::RegisterClassW(&application);
    return ::CreateWindowExW(0, kApplicationClass,
                             vodavav::win32::windowText(vodavav::kApplicationTitle).c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                             nullptr, nullptr, instance, nullptr);
}

// The file browser starts in the directory the program was started in.
std::string startDirectory() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring directory(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, directory.data());
    if (length == 0 || length >= size) {
        return "C:\\";
    }
    directory.resize(length);
    return vodavav::utf8Path(directory);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The windows scale themselves to the screen's density; the system would only stretch them.
    ::SetProcessDPIAware();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    vodavav::Launcher launcher(startDirectory());
    const std::unique_ptr<vodavav::Platform> platform = vodavav::makeWindowPlatform();
    vodavav::win32::MessageBoxes messages;
    const HWND application = createApplicationWindow(instance);
    int status = 0;
    {
        vodavav::win32::TVemoxMain window(instance, application, launcher, *platform, messages);
        messages.setOwner(window.handle());
        window.FormCreate();
        status = window.run();
    }
    ::DestroyWindow(application);
    return status;
}
