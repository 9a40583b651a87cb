#pragma once

#include "browser.h"
#include "lifecycle.h"
#include "platform.h"
#include "typeahead.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vodavav {

class FileList;
class Launcher;
class MainWindowView;
class Messages;
enum class ButtonAction;

// Which of the file browser's lists a key was typed in.
enum class BrowserList { Files, Folders };

// What the main window does, for every front end: the run of the window, the file browser (the
// drive choice, the directory list's entries, the file list's selection), the launch, the
// buttons and type-ahead in the lists. A front end turns its toolkit's events into these calls
// and shows what the controller asks of its view.
class MainWindowController {
public:
    MainWindowController(Launcher& launcher, Platform& platform, Messages& messages,
                         MainWindowView& view);

    // The drives, in the order the drive list shows them.
    const std::vector<Volume>& volumes() const { return m_volumes; }
    // Their roots, in the same order.
    const std::vector<std::string>& driveRoots() const { return m_drives.roots(); }
    // The file list as the launcher holds it.
    const FileList& files() const;
    // The directory list's entries as last shown.
    const FolderEntries& folders() const { return m_folders; }
    bool activated() const { return m_run.activated(); }
    // The directory the file list shows.
    const std::string& browsedDirectory() const;

    // Shows the browser as the launcher holds it: once the window's controls are made.
    void showBrowser();

    // Loads the settings, prepares the list and selects the last ROM (the core's start of a run),
    // and places the window.
    void FormCreate();
    // The first activation: tells of the errors the load met, then shows the splash when the
    // stored flag asks for it. Later activations do nothing.
    void FormActivate();
    // Hides the window and saves the settings, once.
    void FormDestroy();

    // A click on a button or a clickable picture, by the action its row names.
    void click(ButtonAction action);
    void btnLAUNCHClick();
    void fileListBoxDblClick();
    void btnVEMOXEXEClick();
    void btnExitClick();
    void imgAboutClick();

    // The user changed the filter (the option set holds the new one).
    void cbFilterChange();
    void directoryListBoxChange(const std::string& directory);
    // The directory list's entry opened by a double click or Enter.
    void folderOpened(std::size_t entry);
    // The drive list's entry the user chose.
    void driveChosen(std::size_t entry);
    // The file list's entry the user selected, -1 for none.
    void fileSelected(int entry);
    // Text typed in a list whose marked entry is current (-1 for none), at a time on a steady
    // clock: marks the entry it leads to.
    void typed(BrowserList list, int current, std::string_view text,
               std::chrono::milliseconds time);

    // The LAUNCH hint: exactly what a click would start now, or the message it would show.
    std::string launchHint() const;

private:
    // After a read of the file list, or after one that failed.
    enum class Read { Done, Failed };
    // Runs a change of the file list; one that cannot read its directory shows the error box.
    void changeList(const std::function<void()>& change);
    // The directory list takes the subdirectories from the file list's read, so that a large
    // folder is not read twice; after a failed read it reads them itself, to show the directory
    // as it now is.
    void showBrowser(Read read);

    Launcher& m_launcher;
    Platform& m_platform;
    Messages& m_messages;
    MainWindowView& m_view;
    WindowRun m_run;
    std::vector<Volume> m_volumes;
    DriveChoice m_drives;
    FolderEntries m_folders;
    TypeAhead m_fileTypeAhead;
    TypeAhead m_folderTypeAhead;
};

} // namespace vodavav
