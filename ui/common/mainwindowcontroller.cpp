/*
 * Turns a front end's window events into calls on the launcher and asks the view to show the
 * results. The constructor reads the platform's volumes once, so the drive list keeps that set and
 * order for the whole run. Every change of the file list goes through changeList, which warns the
 * view, runs the change, then redraws folders, files, drive, count and selection through
 * showBrowser. Each list's type-ahead keeps its own state.
 */
#include "mainwindowcontroller.h"

#include "launcher.h"
#include "mainwindowview.h"
#include "windowlayout.h"

#include <utility>
#include <variant>

namespace vodavav {

namespace {

std::vector<std::string> rootsOf(const std::vector<Volume>& volumes) {
    std::vector<std::string> roots;
    for (const Volume& volume : volumes) {
        roots.push_back(volume.root);
    }
    return roots;
}

} // namespace

// m_volumes is declared before m_drives, so it is already filled when rootsOf reads it here.
MainWindowController::MainWindowController(Launcher& launcher, Platform& platform,
                                           Messages& messages, MainWindowView& view)
    : m_launcher(launcher), m_platform(platform), m_messages(messages), m_view(view),
      m_run(launcher, platform, messages), m_volumes(platform.volumes()),
      m_drives(rootsOf(m_volumes)) {}

const FileList& MainWindowController::files() const {
    return m_launcher.files();
}

const std::string& MainWindowController::browsedDirectory() const {
    return m_launcher.files().directory();
}

void MainWindowController::showBrowser() {
    showBrowser(Read::Done);
}

// The view is warned before the run's creation fills the list, and showBrowser then shows it as a
// fresh read.
void MainWindowController::FormCreate() {
    m_view.filesChanging();
    m_run.create();
    m_view.placeWindow();
    showBrowser(Read::Done);
}

// Only the first activation acts; afterwards activated() is true and the call returns at once. The
// splash shows only when the stored flag is exactly 1.
void MainWindowController::FormActivate() {
    if (m_run.activated()) {
        return;
    }
    if (m_run.activate()) {
        m_view.takeFocus();
    }
    if (m_launcher.splashScreen() == 1) {
        imgAboutClick();
    }
}

void MainWindowController::FormDestroy() {
    m_view.hideWindow();
    m_run.destroy();
}

void MainWindowController::click(ButtonAction action) {
    switch (action) {
    case ButtonAction::None:
        break;
    case ButtonAction::Launch:
        btnLAUNCHClick();
        break;
    case ButtonAction::Exit:
        btnExitClick();
        break;
    case ButtonAction::About:
        imgAboutClick();
        break;
    case ButtonAction::SetEmulatorPath:
        btnVEMOXEXEClick();
        break;
    }
}

// An exit request wins over the other results; the focus is taken back only when neither an exit
// was asked for nor the emulator started.
void MainWindowController::btnLAUNCHClick() {
    const LaunchResult result = m_launcher.btnLAUNCHClick(m_platform, m_messages);
    if (result.exitRequested) {
        m_view.closeWindow();
    } else if (!result.started) {
        // A message box was shown; the emulator's window, had it started, keeps the focus.
        m_view.takeFocus();
    }
}

void MainWindowController::fileListBoxDblClick() {
    btnLAUNCHClick();
}

void MainWindowController::btnVEMOXEXEClick() {
    // A cancelled dialog leaves the path unchanged; the focus comes back either way.
    if (std::optional<std::string> chosen = m_view.chooseEmulator()) {
        m_launcher.setEmuPath(std::move(*chosen));
    }
    m_view.takeFocus();
}

void MainWindowController::btnExitClick() {
    m_view.closeWindow();
}

void MainWindowController::imgAboutClick() {
    m_view.showSplash();
    m_view.takeFocus();
}

void MainWindowController::cbFilterChange() {
    changeList([this] { m_launcher.filterRefresh(); });
}

// Capturing by reference is enough here, because changeList runs the lambda before it returns.
void MainWindowController::directoryListBoxChange(const std::string& directory) {
    changeList([&] { m_launcher.directoryChange(directory); });
}

// An entry at or past the end is ignored: with 3 entries, entry 3 does nothing.
void MainWindowController::folderOpened(std::size_t entry) {
    if (entry < m_folders.entries.size()) {
        // Copied: the change replaces the entries.
        const std::string directory = m_folders.entries[entry].path;
        directoryListBoxChange(directory);
    }
}

void MainWindowController::driveChosen(std::size_t entry) {
    if (entry < m_drives.roots().size()) {
        const std::string directory = m_drives.chosen(entry);
        directoryListBoxChange(directory);
    }
}

void MainWindowController::fileSelected(int entry) {
    m_launcher.files().select(entry);
}

// A file match is selected in the launcher's list as well as shown; a folder match is only marked
// in the view.
void MainWindowController::typed(BrowserList list, int current, std::string_view text,
                                 std::chrono::milliseconds time) {
    if (list == BrowserList::Files) {
        const FileList& files = m_launcher.files();
        if (const std::optional<std::size_t> found = m_fileTypeAhead.typed(
                text, time, files.size(), current, [&](std::size_t i) { return files.entry(i); })) {
            m_launcher.files().select(static_cast<int>(*found));
            m_view.showSelection(static_cast<int>(*found));
        }
        return;
    }
    const std::vector<FolderEntry>& folders = m_folders.entries;
    if (const std::optional<std::size_t> found =
            m_folderTypeAhead.typed(text, time, folders.size(), current, [&](std::size_t i) {
                return std::string_view(folders[i].name);
            })) {
        m_view.showFolderSelection(*found);
    }
}

// Either way the hint is text: the prepared command line, or the message a click would show.
std::string MainWindowController::launchHint() const {
    const std::variant<CommandLine, std::string> prepared = m_launcher.preparedLaunch(m_platform);
    if (const auto* line = std::get_if<CommandLine>(&prepared)) {
        return line->text;
    }
    return std::get<std::string>(prepared);
}

// Only DirectoryError is caught here; any other exception goes on to the caller.
void MainWindowController::changeList(const std::function<void()>& change) {
    m_view.filesChanging();
    try {
        change();
    } catch (const DirectoryError& e) {
        // The lists stay on the directory that was shown; so does the drive list.
        showBrowser(Read::Failed);
        // The lists are redrawn before the error box, so behind it they already show the directory
        // as it is.
        m_messages.error(e.what());
        m_view.takeFocus();
        return;
    }
    showBrowser(Read::Done);
}

// Done reuses the subdirectories the file list's read found, and Failed reads the ROM directory
// again. Only Done makes showFiles start the list from its top.
void MainWindowController::showBrowser(Read read) {
    const std::string& directory = m_launcher.romDirectory();
    if (read == Read::Done) {
        m_folders = folderEntries(directory, m_launcher.files());
    } else {
        m_folders = folderEntries(directory);
    }
    m_view.showFolders(m_folders);
    m_view.showFiles(read == Read::Done);
    m_view.showDrive(m_drives.showDirectory(directory));
    m_view.showCount(m_launcher.countLabel());
    m_view.showSelection(m_launcher.files().selected());
}

} // namespace vodavav
