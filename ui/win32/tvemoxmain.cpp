#include "tvemoxmain.h"

#include "launcher.h"
#include "listpainter.h"
#include "opendialog.h"
#include "optionbinder.h"
#include "pictures_win.h"
#include "platform.h"
#include "tfrmsplash.h"
#include "windowlayout.h"
#include "wintext.h"

#include <commctrl.h>

#include <chrono>

namespace vodavav::win32 {

namespace {

constexpr wchar_t kMainClass[] = L"TVemoxMain";
// The first activation is handled out of the activation's own message: the splash runs a
// message loop of its own.
constexpr UINT kFormActivate = WM_APP + 10;
// Sent by LAUNCH when the pointer first reaches it.
constexpr UINT kMakeLaunchHint = WM_APP + 11;
constexpr UINT_PTR kLaunchHintWatch = 1;

std::chrono::milliseconds now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The hint's window is a top-level window, which Wine makes an X window for while the main window
// is still drawing itself: it is made when the pointer first reaches LAUNCH instead. The system
// asks for the cursor before it hands LAUNCH the pointer's move, so the hint, made then, sees
// that first move as it would have.
LRESULT CALLBACK launchHintWatch(HWND launch, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
    if (message == WM_SETCURSOR) {
        ::RemoveWindowSubclass(launch, launchHintWatch, kLaunchHintWatch);
        ::SendMessageW(topLevelOf(launch), kMakeLaunchHint, 0, 0);
    }
    return ::DefSubclassProc(launch, message, wParam, lParam);
}

} // namespace

TVemoxMain::TVemoxMain(HINSTANCE instance, HWND owner, Launcher& launcher, Platform& platform,
                       Messages& messages)
    : m_instance(instance), m_messages(messages), m_scale(screenDpi()),
      m_font(createWindowFont(m_scale)), m_painter(std::make_unique<ListPainter>(m_scale)),
      m_controls(instance, m_scale, m_font),
      m_binder(std::make_unique<OptionBinder>(launcher.options(),
                                              [this](HWND label) { m_controls.fitLabel(label); })),
      m_controller(launcher, platform, messages, *this) {
    registerWindowClasses(instance);
    WNDCLASSW mainClass{};
    mainClass.lpfnWndProc = windowProc;
    mainClass.hInstance = instance;
    mainClass.hIcon = programIcon(::GetSystemMetrics(SM_CXICON));
    mainClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    mainClass.lpszClassName = kMainClass;
    ::RegisterClassW(&mainClass);

    m_windowBrush = ::CreateSolidBrush(colourRef(kWindowColour));
    // Frameless; its client area is the whole window.
    ::CreateWindowExW(0, kMainClass, windowText(kMainWindowCaption).c_str(),
                      WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, m_scale(kMainClientSize.width),
                      m_scale(kMainClientSize.height), owner, nullptr, instance, this);
    buildControls();
    m_frmSplash = std::make_unique<TfrmSplash>(instance, m_handle);
}

HWND TVemoxMain::control(std::string_view name) const {
    return m_controls.control(name);
}

TVemoxMain::~TVemoxMain() {
    FormDestroy();
    m_frmSplash.reset();
    ::DestroyWindow(m_handle);
    ::DeleteObject(m_font);
    ::DeleteObject(m_windowBrush);
}

void TVemoxMain::buildControls() {
    m_controls.build(m_handle, m_controller.volumes());
    m_binder->onFilterChange([this] { m_controller.cbFilterChange(); });
    for (const ControlRow& row : mainWindowControls()) {
        if (!row.option || row.kind == ControlKind::Label) {
            continue;
        }
        const HWND window = control(row.name);
        const ControlRow* label = labelShowing(*row.option);
        m_binder->bind(row, window,
                       row.kind == ControlKind::RadioGroup ? WindowControls::buttonsOf(window)
                                                           : std::vector<HWND>{},
                       label != nullptr ? control(label->name) : nullptr);
    }
    m_fileListBox = control("fileListBox");
    m_directoryListBox = control("directoryListBox");
    m_driveComboBox = control("driveComboBox");
    m_lblNumberOfRoms = control("lblNumberOfRoms");
    m_controller.showBrowser();
    ::SetWindowSubclass(control("btnLAUNCH"), launchHintWatch, kLaunchHintWatch, 0);
}

void TVemoxMain::makeLaunchHint() {
    const HWND launch = control("btnLAUNCH");
    const HWND tip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, m_handle, nullptr, m_instance, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_handle;
    tool.uId = reinterpret_cast<UINT_PTR>(launch);
    // Worked out when asked for: exactly what a click would start now.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // One line, however long the command line.
    ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN));
    ::SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
}

void TVemoxMain::FormCreate() {
    m_controller.FormCreate();
}

void TVemoxMain::FormDestroy() {
    m_controller.FormDestroy();
}

int TVemoxMain::run() {
    ::ShowWindow(m_handle, SW_SHOW);
    ::SetForegroundWindow(m_handle);
    ::SetFocus(m_fileListBox);
    // Window managers that give no focus by themselves never activate the window: the first
    // show stands in for the first activation then.
    ::PostMessageW(m_handle, kFormActivate, 0, 0);
    MSG message;
    BOOL got = 0;
    while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (!keyboardNavigation(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

bool TVemoxMain::keyboardNavigation(MSG& message) {
    // Tab follows the table's order; the system's dialog keys do the rest (the arrows in a radio
    // group, Enter, Space).
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
        ::IsChild(m_handle, message.hwnd) && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
        m_controls.moveFocus(::GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    return ::IsDialogMessageW(m_handle, &message) != FALSE;
}

void TVemoxMain::filesChanging() {}

void TVemoxMain::showFiles(bool fromTop) {
    ::SendMessageW(m_fileListBox, LB_SETCOUNT, m_controller.files().size(), 0);
    if (fromTop) {
        // A fresh list shows from its first entry, wherever the last one was scrolled to.
        ::SendMessageW(m_fileListBox, LB_SETTOPINDEX, 0, 0);
    }
    ::InvalidateRect(m_fileListBox, nullptr, TRUE);
}

void TVemoxMain::showFolders(const FolderEntries& folders) {
    ::SendMessageW(m_directoryListBox, LB_SETCOUNT, folders.entries.size(), 0);
    ::SendMessageW(m_directoryListBox, LB_SETCURSEL, folders.current, 0);
    ::InvalidateRect(m_directoryListBox, nullptr, TRUE);
}

void TVemoxMain::showFolderSelection(std::size_t entry) {
    ::SendMessageW(m_directoryListBox, LB_SETCURSEL, entry, 0);
}

void TVemoxMain::showDrive(int entry) {
    ::SendMessageW(m_driveComboBox, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void TVemoxMain::showCount(const std::string& text) {
    ::SetWindowTextW(m_lblNumberOfRoms, windowText(text).c_str());
    m_controls.fitLabel(m_lblNumberOfRoms);
}

void TVemoxMain::showSelection(int entry) {
    // -1 selects nothing; a selection is scrolled into view.
    ::SendMessageW(m_fileListBox, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void TVemoxMain::placeWindow() {
    // Placed as if it measured the placement size, in the table's pixels.
    const int dpi = m_scale.dpi();
    const Point place = mainWindowPlacement({::MulDiv(::GetSystemMetrics(SM_CXSCREEN), 96, dpi),
                                             ::MulDiv(::GetSystemMetrics(SM_CYSCREEN), 96, dpi)});
    ::SetWindowPos(m_handle, nullptr, m_scale(place.left), m_scale(place.top), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVemoxMain::showSplash() {
    m_frmSplash->showModal();
}

std::optional<std::string> TVemoxMain::chooseEmulator() {
    const std::optional<std::wstring> chosen = chooseEmulatorFile(
        m_handle, m_lastChosenEmulator, widePath(m_controller.browsedDirectory()), m_messages);
    if (!chosen) {
        return std::nullopt;
    }
    m_lastChosenEmulator = *chosen;
    return utf8Path(m_lastChosenEmulator);
}

void TVemoxMain::takeFocus() {
    // Activated again, the window gives the focus back to the control that had it.
    ::SetForegroundWindow(m_handle);
    if (!::IsChild(m_handle, ::GetFocus())) {
        ::SetFocus(m_focus != nullptr ? m_focus : m_fileListBox);
    }
}

void TVemoxMain::hideWindow() {
    ::ShowWindow(m_handle, SW_HIDE);
}

void TVemoxMain::closeWindow() {
    // Closing the main window by any means ends the run; the save follows.
    ::PostQuitMessage(0);
}

void TVemoxMain::drawListEntry(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) {
        ListPainter::drawEmpty(item);
    } else if (item.hwndItem == m_fileListBox) {
        m_painter->drawFile(item, windowText(m_controller.files().entry(item.itemID)));
    } else if (item.itemID < m_controller.folders().entries.size()) {
        m_painter->drawFolder(item, m_controller.folders().entries[item.itemID]);
    }
}

LRESULT TVemoxMain::typed(HWND list, wchar_t character) {
    const BrowserList which = list == m_fileListBox ? BrowserList::Files : BrowserList::Folders;
    const auto current = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    m_controller.typed(which, current, utf8Path(std::wstring(1, character)), now());
    // The controller marked the entry, if any: the list box does nothing more.
    return -2;
}

LRESULT TVemoxMain::colours(HDC dc, HWND window) {
    const ControlRow* row = m_controls.rowOf(window);
    if (row == nullptr || row->colours == Colours::Platform) {
        return 0;
    }
    const bool list = row->colours == Colours::List;
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkColor(dc, colourRef(list ? kListColour : kWindowColour));
    return reinterpret_cast<LRESULT>(list ? m_painter->listBrush() : m_windowBrush);
}

void TVemoxMain::enterPressed() {
    // Enter: the file list launches, the directory list opens, the button clicks.
    const HWND focus = ::GetFocus();
    if (focus == m_fileListBox) {
        m_controller.btnLAUNCHClick();
    } else if (focus == m_directoryListBox) {
        command(m_directoryListBox, 0, LBN_DBLCLK);
    } else if (const ControlRow* row = m_controls.rowOf(focus)) {
        m_controller.click(row->action);
    }
}

void TVemoxMain::command(HWND window, WORD id, WORD code) {
    if (window == nullptr) {
        if (id == IDOK) {
            enterPressed();
        }
        return;
    }
    if (m_binder->command(window, code)) {
        return;
    }
    if (window == m_fileListBox) {
        if (code == LBN_SELCHANGE) {
            m_controller.fileSelected(
                static_cast<int>(::SendMessageW(m_fileListBox, LB_GETCURSEL, 0, 0)));
        } else if (code == LBN_DBLCLK) {
            m_controller.fileListBoxDblClick();
        }
    } else if (window == m_directoryListBox && code == LBN_DBLCLK) {
        m_controller.folderOpened(
            static_cast<std::size_t>(::SendMessageW(m_directoryListBox, LB_GETCURSEL, 0, 0)));
    } else if (window == m_driveComboBox && code == CBN_SELCHANGE) {
        m_controller.driveChosen(
            static_cast<std::size_t>(::SendMessageW(m_driveComboBox, CB_GETCURSEL, 0, 0)));
    } else if (code == BN_CLICKED) {
        if (const ControlRow* row = m_controls.rowOf(window)) {
            m_controller.click(row->action);
        }
    }
}

LRESULT TVemoxMain::notify(NMHDR& header) {
    if (header.code == TTN_GETDISPINFOW) {
        m_launchHint = windowText(m_controller.launchHint());
        reinterpret_cast<NMTTDISPINFOW&>(header).lpszText = m_launchHint.data();
    }
    return 0;
}

LRESULT CALLBACK TVemoxMain::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<TVemoxMain*>(create->lpCreateParams)->m_handle = window;
    }
    auto* main = reinterpret_cast<TVemoxMain*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return main != nullptr ? main->handle(message, wParam, lParam)
                           : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TVemoxMain::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(m_handle, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, m_windowBrush);
        return 1;
    }
    case WM_COMMAND:
        command(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        return notify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_HSCROLL:
        m_binder->scrolled(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (const LRESULT brush =
                colours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
            return brush;
        }
        return ::DefWindowProcW(m_handle, message, wParam, lParam);
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const ControlRow* row = WindowControls::rowOfId(item.CtlID);
        const bool files = row != nullptr && row->kind == ControlKind::FileList;
        item.itemHeight =
            static_cast<UINT>(m_scale(files ? kFileEntryHeight : kDirectoryEntryHeight));
        return TRUE;
    }
    case WM_DRAWITEM:
        drawListEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CHARTOITEM:
        // The lists hold no strings, so the system cannot search them: type-ahead is ours.
        return typed(reinterpret_cast<HWND>(lParam), static_cast<wchar_t>(LOWORD(wParam)));
    case WM_VKEYTOITEM:
        // The keys that move the selection keep their usual action.
        return -1;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The control that had the focus gets it back when the window is active again.
            const HWND focus = ::GetFocus();
            m_focus = focus != nullptr && ::IsChild(m_handle, focus) ? focus : m_fileListBox;
        } else {
            ::SetFocus(m_focus != nullptr ? m_focus : m_fileListBox);
            if (!m_controller.activated()) {
                ::PostMessageW(m_handle, kFormActivate, 0, 0);
            }
        }
        return 0;
    case kMakeLaunchHint:
        makeLaunchHint();
        return 0;
    case kFormActivate:
        m_controller.FormActivate();
        return 0;
    case WM_CLOSE:
        closeWindow();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: the process goes once this returns, so the settings are saved now.
        if (wParam != FALSE) {
            FormDestroy();
        }
        return 0;
    default:
        return ::DefWindowProcW(m_handle, message, wParam, lParam);
    }
}

} // namespace vodavav::win32
