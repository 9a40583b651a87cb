#include "tvemoxmain.h"

#include "launcher.h"
#include "lifecycle.h"
#include "optionbinder.h"
#include "pictures_win.h"
#include "platform.h"
#include "tfrmsplash.h"
#include "windowlayout.h"
#include "wintext.h"

#include <commctrl.h>
#include <commdlg.h>

#include <utility>
#include <variant>

namespace vodavav::win32 {

namespace {

constexpr wchar_t kMainClass[] = L"TVemoxMain";
// The first activation is handled out of the activation's own message: the splash runs a
// message loop of its own.
constexpr UINT kFormActivate = WM_APP + 10;
constexpr UINT_PTR kLaunchHintTimer = 1;
// The longest path the open dialog hands back.
constexpr DWORD kPathBuffer = 32768;

// The system's open dialog. Its library is loaded when first asked for: it brings the shell's
// libraries, which would hold up the window's first paint.
using OpenDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
OpenDialog openFileDialog() {
    static const OpenDialog dialog = [] {
        const HMODULE library = ::LoadLibraryW(L"comdlg32.dll");
        return library != nullptr ? reinterpret_cast<OpenDialog>(reinterpret_cast<void (*)()>(
                                        ::GetProcAddress(library, "GetOpenFileNameW")))
                                  : nullptr;
    }();
    return dialog;
}

} // namespace

TVemoxMain::TVemoxMain(HINSTANCE instance, HWND owner, Launcher& launcher, Platform& platform,
                       Messages& messages)
    : m_instance(instance), m_owner(owner), m_launcher(launcher), m_platform(platform),
      m_messages(messages), m_scale(screenDpi()), m_font(createWindowFont(m_scale)),
      m_controls(instance, m_scale, m_font),
      m_binder(std::make_unique<OptionBinder>(launcher.options())),
      m_run(launcher, platform, messages), m_drives({}) {
    registerWindowClasses(instance);
    WNDCLASSW mainClass{};
    mainClass.lpfnWndProc = windowProc;
    mainClass.hInstance = instance;
    mainClass.hIcon = programIcon(::GetSystemMetrics(SM_CXICON));
    mainClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    mainClass.lpszClassName = kMainClass;
    ::RegisterClassW(&mainClass);

    m_windowBrush = ::CreateSolidBrush(colourRef(kWindowColour));
    m_listBrush = ::CreateSolidBrush(colourRef(kListColour));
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
    ::DeleteObject(m_folderOpen);
    ::DeleteObject(m_folderClosed);
    ::DeleteObject(m_windowBrush);
    ::DeleteObject(m_listBrush);
}

void TVemoxMain::buildControls() {
    std::vector<Volume> volumes = m_platform.volumes();
    std::vector<std::string> roots;
    for (const Volume& volume : volumes) {
        roots.push_back(volume.root);
    }
    m_drives = DriveChoice(std::move(roots));
    m_controls.build(m_handle, std::move(volumes));

    for (const ControlRow& row : mainWindowControls()) {
        const HWND window = control(row.name);
        if (row.option && row.kind == ControlKind::CheckBox) {
            m_binder->bindCheckBox(*row.option, window);
        } else if (row.option && row.kind == ControlKind::RadioGroup) {
            m_binder->bindRadioGroup(*row.option, window, WindowControls::buttonsOf(window));
        } else if (row.option && row.kind == ControlKind::DropDownList) {
            std::function<void()> afterUserChange;
            if (row.option == Id::cbFilter) {
                afterUserChange = [this] { cbFilterChange(); };
            }
            m_binder->bindList(*row.option, window, std::move(afterUserChange));
        } else if (row.kind == ControlKind::TrackBar) {
            // The label that shows the track bar's text comes before it in the table.
            HWND label = nullptr;
            for (const ControlRow& other : mainWindowControls()) {
                if (other.kind == ControlKind::Label && other.option == row.option) {
                    label = control(other.name);
                }
            }
            m_binder->bindTrackBar(*row.option, window, label,
                                   [this](HWND shown) { m_controls.fitLabel(shown); });
        }
    }
    m_fileListBox = control("fileListBox");
    m_directoryListBox = control("directoryListBox");
    m_driveComboBox = control("driveComboBox");
    m_lblNumberOfRoms = control("lblNumberOfRoms");
    m_folderOpen = pictureBitmap(kFolderOpenDrawing, m_scale.dpi());
    m_folderClosed = pictureBitmap(kFolderClosedDrawing, m_scale.dpi());
    showBrowser(Read::Done);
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
    m_run.create();
    // Placed as if it measured the placement size, in the table's pixels.
    const int dpi = m_scale.dpi();
    const Point place = mainWindowPlacement({::MulDiv(::GetSystemMetrics(SM_CXSCREEN), 96, dpi),
                                             ::MulDiv(::GetSystemMetrics(SM_CYSCREEN), 96, dpi)});
    ::SetWindowPos(m_handle, nullptr, m_scale(place.left), m_scale(place.top), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    showBrowser(Read::Done);
}

void TVemoxMain::FormActivate() {
    if (m_run.activated()) {
        return;
    }
    m_run.activate();
    if (m_launcher.splashScreen() == 1) {
        showSplash();
    }
}

void TVemoxMain::FormDestroy() {
    ::ShowWindow(m_handle, SW_HIDE);
    m_run.destroy();
}

int TVemoxMain::run() {
    ::ShowWindow(m_handle, SW_SHOW);
    ::SetForegroundWindow(m_handle);
    ::SetFocus(m_fileListBox);
    // The hint's window is made once everything shows: timers come after every paint.
    ::SetTimer(m_handle, kLaunchHintTimer, USER_TIMER_MINIMUM, nullptr);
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

void TVemoxMain::close() {
    // Closing the main window by any means ends the run; the save follows.
    ::PostQuitMessage(0);
}

void TVemoxMain::btnLAUNCHClick() {
    const LaunchResult result = m_launcher.btnLAUNCHClick(m_platform, m_messages);
    if (result.exitRequested) {
        close();
    }
}

void TVemoxMain::fileListBoxDblClick() {
    btnLAUNCHClick();
}

void TVemoxMain::btnVEMOXEXEClick() {
    const OpenDialog dialog = openFileDialog();
    if (dialog == nullptr) {
        m_messages.error("Unable to show the open dialog: comdlg32.dll could not be loaded. Repair "
                         "the Windows installation, or set VemoxPath in the settings file.");
        return;
    }
    std::wstring file(kPathBuffer, L'\0');
    // The last file chosen in this run, never the stored path.
    m_lastChosenEmulator.copy(file.data(),
                              std::min<std::size_t>(m_lastChosenEmulator.size(), kPathBuffer - 1));
    const std::wstring title = L"Set Vemox Path";
    const std::wstring directory = widePath(m_launcher.files().directory());
    OPENFILENAMEW dlgOpen{};
    dlgOpen.lStructSize = sizeof dlgOpen;
    dlgOpen.hwndOwner = m_handle;
    dlgOpen.lpstrFilter = L"*.exe\0*.exe\0";
    dlgOpen.lpstrFile = file.data();
    dlgOpen.nMaxFile = kPathBuffer;
    dlgOpen.lpstrInitialDir = m_lastChosenEmulator.empty() ? directory.c_str() : nullptr;
    dlgOpen.lpstrTitle = title.c_str();
    dlgOpen.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (dialog(&dlgOpen)) {
        m_lastChosenEmulator = file.c_str();
        m_launcher.setEmuPath(utf8Path(m_lastChosenEmulator));
    }
}

void TVemoxMain::btnExitClick() {
    close();
}

void TVemoxMain::imgAboutClick() {
    showSplash();
}

void TVemoxMain::showSplash() {
    m_frmSplash->showModal();
}

void TVemoxMain::cbFilterChange() {
    changeList([this] { m_launcher.filterRefresh(); });
}

void TVemoxMain::directoryListBoxChange(const std::string& directory) {
    changeList([&] { m_launcher.directoryChange(directory); });
}

void TVemoxMain::changeList(const std::function<void()>& change) {
    try {
        change();
    } catch (const DirectoryError& e) {
        // The lists stay on the directory that was shown; so does the drive list.
        showBrowser(Read::Failed);
        m_messages.error(e.what());
        return;
    }
    showBrowser(Read::Done);
}

void TVemoxMain::showBrowser(Read read) {
    if (read == Read::Done) {
        // The directory list takes the subdirectories from the file list's read, so that a large
        // folder is not read twice.
        showFolders(folderEntries(m_launcher.romDirectory(), m_launcher.files()));
        showFiles();
    } else {
        showFolders(folderEntries(m_launcher.romDirectory()));
    }
    ::SendMessageW(m_driveComboBox, CB_SETCURSEL,
                   static_cast<WPARAM>(m_drives.showDirectory(m_launcher.romDirectory())), 0);
    ::SetWindowTextW(m_lblNumberOfRoms, windowText(m_launcher.countLabel()).c_str());
    m_controls.fitLabel(m_lblNumberOfRoms);
    showSelection();
}

void TVemoxMain::showFolders(FolderEntries folders) {
    m_folders = std::move(folders);
    ::SendMessageW(m_directoryListBox, LB_SETCOUNT, m_folders.entries.size(), 0);
    ::SendMessageW(m_directoryListBox, LB_SETCURSEL, m_folders.current, 0);
    ::InvalidateRect(m_directoryListBox, nullptr, TRUE);
}

void TVemoxMain::showFiles() {
    ::SendMessageW(m_fileListBox, LB_SETCOUNT, m_launcher.files().size(), 0);
    // A fresh list shows from its first entry, wherever the last one was scrolled to.
    ::SendMessageW(m_fileListBox, LB_SETTOPINDEX, 0, 0);
    ::InvalidateRect(m_fileListBox, nullptr, TRUE);
}

void TVemoxMain::showSelection() {
    // -1 selects nothing; a selection is scrolled into view.
    ::SendMessageW(m_fileListBox, LB_SETCURSEL, static_cast<WPARAM>(m_launcher.files().selected()),
                   0);
}

std::wstring TVemoxMain::launchPreview() const {
    const std::variant<CommandLine, std::string> prepared = m_launcher.preparedLaunch(m_platform);
    if (const auto* line = std::get_if<CommandLine>(&prepared)) {
        return windowText(line->text);
    }
    return windowText(std::get<std::string>(prepared));
}

void TVemoxMain::drawListEntry(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) {
        // An empty list with the focus: only the focus mark.
        if ((item.itemState & ODS_FOCUS) != 0) {
            ::DrawFocusRect(item.hDC, &item.rcItem);
        }
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // A folder's entry is marked from its indent on, the file list's whole.
    RECT marked = item.rcItem;
    if (item.hwndItem == m_directoryListBox && item.itemID < m_folders.entries.size()) {
        marked.left += m_scale(m_folders.entries[item.itemID].level * kFolderIndentStep);
    }
    ::FillRect(item.hDC, &item.rcItem, m_listBrush);
    if (selected) {
        ::FillRect(item.hDC, &marked, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(255, 255, 255));
    RECT text = item.rcItem;
    std::wstring shown;
    if (item.hwndItem == m_fileListBox) {
        shown = windowText(m_launcher.files().entry(item.itemID));
        text.left += m_scale(2);
    } else if (item.itemID < m_folders.entries.size()) {
        const FolderEntry& folder = m_folders.entries[item.itemID];
        shown = windowText(folder.name);
        const Drawing& drawing = folder.ancestor ? kFolderOpenDrawing : kFolderClosedDrawing;
        const int left = item.rcItem.left + m_scale(2 + folder.level * kFolderIndentStep);
        const HBITMAP folderPicture = folder.ancestor ? m_folderOpen : m_folderClosed;
        const HDC source = ::CreateCompatibleDC(item.hDC);
        const HGDIOBJ old = ::SelectObject(source, folderPicture);
        const int width = m_scale(drawing.size.width);
        const int height = m_scale(drawing.size.height);
        const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - height) / 2;
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::AlphaBlend(item.hDC, left, top, width, height, source, 0, 0, width, height, blend);
        ::SelectObject(source, old);
        ::DeleteDC(source);
        text.left = left + width + m_scale(4);
    }
    ::DrawTextW(item.hDC, shown.c_str(), static_cast<int>(shown.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) != 0) {
        ::DrawFocusRect(item.hDC, &marked);
    }
}

LRESULT TVemoxMain::colours(HDC dc, HWND window) {
    const ControlRow* row = m_controls.rowOf(window);
    if (row == nullptr || row->colours == Colours::Platform) {
        return 0;
    }
    const bool list = row->colours == Colours::List;
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkColor(dc, colourRef(list ? kListColour : kWindowColour));
    return reinterpret_cast<LRESULT>(list ? m_listBrush : m_windowBrush);
}

bool TVemoxMain::command(HWND window, WORD id, WORD code) {
    if (window == nullptr) {
        if (id == IDOK) {
            // Enter: the file list launches, the directory list opens, the button clicks.
            const HWND focus = ::GetFocus();
            if (focus == m_fileListBox) {
                btnLAUNCHClick();
            } else if (focus == m_directoryListBox) {
                command(m_directoryListBox, 0, LBN_DBLCLK);
            } else if (focus == control("btnVEMOXEXE")) {
                btnVEMOXEXEClick();
            }
        }
        return true;
    }
    if (m_binder->command(window, code)) {
        return true;
    }
    if (window == m_fileListBox) {
        if (code == LBN_SELCHANGE) {
            m_launcher.files().select(
                static_cast<int>(::SendMessageW(m_fileListBox, LB_GETCURSEL, 0, 0)));
        } else if (code == LBN_DBLCLK) {
            fileListBoxDblClick();
        }
    } else if (window == m_directoryListBox && code == LBN_DBLCLK) {
        const auto entry =
            static_cast<std::size_t>(::SendMessageW(m_directoryListBox, LB_GETCURSEL, 0, 0));
        if (entry < m_folders.entries.size()) {
            directoryListBoxChange(m_folders.entries[entry].path);
        }
    } else if (window == m_driveComboBox && code == CBN_SELCHANGE) {
        const auto drive =
            static_cast<std::size_t>(::SendMessageW(m_driveComboBox, CB_GETCURSEL, 0, 0));
        if (drive < m_drives.roots().size()) {
            directoryListBoxChange(m_drives.chosen(drive));
        }
    } else if (code == BN_CLICKED) {
        const std::string_view name = m_controls.rowOf(window)->name;
        if (name == "btnLAUNCH") {
            btnLAUNCHClick();
        } else if (name == "btnExit") {
            btnExitClick();
        } else if (name == "imgAbout") {
            imgAboutClick();
        } else if (name == "btnVEMOXEXE") {
            btnVEMOXEXEClick();
        }
    }
    return true;
}

LRESULT TVemoxMain::notify(NMHDR& header) {
    if (header.code == TTN_GETDISPINFOW) {
        m_launchHint = launchPreview();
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
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The control that had the focus gets it back when the window is active again.
            const HWND focus = ::GetFocus();
            m_focus = focus != nullptr && ::IsChild(m_handle, focus) ? focus : m_fileListBox;
        } else {
            ::SetFocus(m_focus != nullptr ? m_focus : m_fileListBox);
            if (!m_run.activated()) {
                ::PostMessageW(m_handle, kFormActivate, 0, 0);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == kLaunchHintTimer) {
            ::KillTimer(m_handle, kLaunchHintTimer);
            makeLaunchHint();
        }
        return 0;
    case kFormActivate:
        FormActivate();
        return 0;
    case WM_CLOSE:
        close();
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
