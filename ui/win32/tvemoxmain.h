#pragma once

#include "mainwindowcontroller.h"
#include "mainwindowview.h"
#include "windowcontrols.h"
#include "winwindow.h"

#include <memory>
#include <string>
#include <string_view>

namespace vodavav {
class Launcher;
class Messages;
class Platform;
} // namespace vodavav

namespace vodavav::win32 {

class ListPainter;
class OptionBinder;
class TfrmSplash;

// The main window: every option control, the file browser and the three pictures, made from the
// window's table with the system's own controls. What it does is the controller's: the window
// turns the system's messages into the controller's calls and shows what the controller asks of
// it.
class TVemoxMain : private MainWindowView {
public:
    // owner: the hidden window that stands for the application; owned, this window gets no
    // taskbar button.
    TVemoxMain(HINSTANCE instance, HWND owner, Launcher& launcher, Platform& platform,
               Messages& messages);
    // Runs FormDestroy: the settings are saved when the window goes.
    ~TVemoxMain() override;
    TVemoxMain(const TVemoxMain&) = delete;
    TVemoxMain& operator=(const TVemoxMain&) = delete;

    HWND handle() const { return m_handle; }
    // The control of the table's row of that name.
    HWND control(std::string_view name) const;

    void FormCreate();
    void FormDestroy();

    // Shows the window with the focus in the file list, and runs its messages until the run ends.
    int run();
    // Tab, Shift+Tab and the system's dialog keys: true when the message was one of them.
    bool keyboardNavigation(MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void command(HWND control, WORD id, WORD code);
    void enterPressed();
    LRESULT notify(NMHDR& header);
    LRESULT colours(HDC dc, HWND control);
    void drawListEntry(const DRAWITEMSTRUCT& item);
    // A character typed in a list: the entry it leads to is marked.
    LRESULT typed(HWND list, wchar_t character);

    // Builds every control from the window's table and binds the option controls.
    void buildControls();
    // The LAUNCH hint's window: made when the pointer first reaches LAUNCH.
    void makeLaunchHint();

    void filesChanging() override;
    void showFiles(bool fromTop) override;
    void showFolders(const FolderEntries& folders) override;
    void showFolderSelection(std::size_t entry) override;
    void showDrive(int entry) override;
    void showCount(const std::string& text) override;
    void showSelection(int entry) override;
    void placeWindow() override;
    void showSplash() override;
    std::optional<std::string> chooseEmulator() override;
    void takeFocus() override;
    void hideWindow() override;
    void closeWindow() override;

    HINSTANCE m_instance;
    Messages& m_messages;
    Scale m_scale;
    HWND m_handle = nullptr;
    HFONT m_font = nullptr;
    HBRUSH m_windowBrush = nullptr;
    std::unique_ptr<ListPainter> m_painter;
    WindowControls m_controls;
    std::unique_ptr<OptionBinder> m_binder;
    MainWindowController m_controller;
    HWND m_focus = nullptr;
    std::wstring m_lastChosenEmulator;
    std::wstring m_launchHint;

    HWND m_fileListBox = nullptr;
    HWND m_directoryListBox = nullptr;
    HWND m_driveComboBox = nullptr;
    HWND m_lblNumberOfRoms = nullptr;
    std::unique_ptr<TfrmSplash> m_frmSplash;
};

} // namespace vodavav::win32
