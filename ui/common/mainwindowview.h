#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vodavav {

struct FolderEntries;

// What the main window's controller asks of a window. Each front end implements it with its
// toolkit's controls; the controller holds the rules.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // The file list's entries are about to be replaced.
    virtual void filesChanging() = 0;
    // The file list holds its entries as the launcher has them now (also after a change that
    // failed); fromTop: a fresh list, shown from its first entry.
    virtual void showFiles(bool fromTop) = 0;
    virtual void showFolders(const FolderEntries& folders) = 0;
    // The directory list's entry that is marked (not opened).
    virtual void showFolderSelection(std::size_t entry) = 0;
    // The drive list's entry, -1 for none.
    virtual void showDrive(int entry) = 0;
    virtual void showCount(const std::string& text) = 0;
    // The file list's selected entry, -1 for none; a selection is scrolled into view.
    virtual void showSelection(int entry) = 0;
    // Places the window where the table puts it on its screen.
    virtual void placeWindow() = 0;
    // The about window, modal.
    virtual void showSplash() = 0;
    // The system's dialog for choosing the emulator: the file chosen, none when cancelled.
    virtual std::optional<std::string> chooseEmulator() = 0;
    // Gives the window the focus back, after a message box or a dialog.
    virtual void takeFocus() = 0;
    virtual void hideWindow() = 0;
    // Ends the run: the window closes, and the settings are saved once it goes.
    virtual void closeWindow() = 0;
};

} // namespace vodavav
