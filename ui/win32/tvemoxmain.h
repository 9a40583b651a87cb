#pragma once

#include "browser.h"
#include "lifecycle.h"
#include "options.h"
#include "windowcontrols.h"
#include "winwindow.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vodavav {
class Launcher;
class Messages;
class Platform;
} // namespace vodavav

namespace vodavav::win32 {

class OptionBinder;
class TfrmSplash;

// The main window: every option control, the file browser and the three pictures, built from the
// window's table with the system's own controls. It holds no rule of its own: its controls are
// bound to the launcher's state and its handlers call the launcher.
class TVemoxMain {
public:
    // owner: the hidden window that stands for the application; owned, this window gets no
    // taskbar button.
    TVemoxMain(HINSTANCE instance, HWND owner, Launcher& launcher, Platform& platform,
               Messages& messages);
    // Runs FormDestroy: the settings are saved when the window goes.
    ~TVemoxMain();
    TVemoxMain(const TVemoxMain&) = delete;
    TVemoxMain& operator=(const TVemoxMain&) = delete;

    HWND handle() const { return m_handle; }
    // The control of the table's row of that name.
    HWND control(std::string_view name) const;

    // Loads the settings, prepares the list and selects the last ROM (the core's start of a run),
    // and places the window.
    void FormCreate();
    // The first activation: tells of the errors the load met, then shows the splash when the
    // stored flag asks for it. Later activations do nothing.
    void FormActivate();
    // Hides the window and saves the settings, once.
    void FormDestroy();

    void btnLAUNCHClick();
    void fileListBoxDblClick();
    void btnVEMOXEXEClick();
    void btnExitClick();
    void imgAboutClick();
    void cbFilterChange();
    void directoryListBoxChange(const std::string& directory);

    // Shows the window with the focus in the file list, and runs its messages until the run ends.
    int run();
    // Tab, Shift+Tab and the system's dialog keys: true when the message was one of them.
    bool keyboardNavigation(MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool command(HWND control, WORD id, WORD code);
    LRESULT notify(NMHDR& header);
    LRESULT colours(HDC dc, HWND control);
    void drawListEntry(const DRAWITEMSTRUCT& item);

    // Builds every control from the window's table and binds the option controls.
    void buildControls();
    void makeLaunchHint();
    void close();

    void showSplash();
    // After a read of the file list, or after one that failed.
    enum class Read { Done, Failed };
    // Runs a change of the file list; one that cannot read its directory shows the error box.
    void changeList(const std::function<void()>& change);
    void showBrowser(Read read);
    void showFolders(FolderEntries folders);
    void showFiles();
    void showSelection();
    std::wstring launchPreview() const;

    HINSTANCE m_instance;
    HWND m_owner;
    Launcher& m_launcher;
    Platform& m_platform;
    Messages& m_messages;
    Scale m_scale;
    HWND m_handle = nullptr;
    HFONT m_font = nullptr;
    HBRUSH m_windowBrush = nullptr;
    HBRUSH m_listBrush = nullptr;
    HBITMAP m_folderOpen = nullptr;
    HBITMAP m_folderClosed = nullptr;
    WindowControls m_controls;
    std::unique_ptr<OptionBinder> m_binder;
    WindowRun m_run;
    HWND m_focus = nullptr;
    std::wstring m_lastChosenEmulator;
    std::wstring m_launchHint;

    HWND m_fileListBox = nullptr;
    HWND m_directoryListBox = nullptr;
    HWND m_driveComboBox = nullptr;
    HWND m_lblNumberOfRoms = nullptr;
    DriveChoice m_drives;
    FolderEntries m_folders;
    std::unique_ptr<TfrmSplash> m_frmSplash;
};

} // namespace vodavav::win32
