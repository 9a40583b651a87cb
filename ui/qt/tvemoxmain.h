#pragma once

#include "mainwindowcontroller.h"
#include "mainwindowview.h"
#include "options.h"
#include "qtconvert.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QKeyEvent;
class QLabel;
class QSlider;

namespace vodavav {
class Launcher;
class Messages;
class Platform;
struct ControlRow;
} // namespace vodavav

namespace vodavav::qt {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class FileListModel;
class OptionBinder;
class PictureButton;
class TfrmSplash;

// The main window: every option control, the file browser and the three pictures, made from the
// window's table with Qt's widgets. What it does is the controller's: the window turns Qt's
// events into the controller's calls and shows what the controller asks of it.
class TVemoxMain : public QWidget, private MainWindowView {
    Q_OBJECT
public:
    TVemoxMain(Launcher& launcher, Platform& platform, Messages& messages,
               QWidget* parent = nullptr);
    // Runs FormDestroy: the settings are saved when the window goes.
    ~TVemoxMain() override;

    const MainWindowController& controller() const { return m_controller; }

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void directoryListBoxChange(const std::string& directory);

    // Every show first keeps the window off the taskbar, and then asks for the focus, which some
    // window managers do not give to such windows by themselves.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds every control from the window's table.
    void buildControls();
    QWidget* makeControl(const ControlRow& row, QWidget* parent);
    FileListBox* makeFileList(QWidget* parent);
    QSlider* makeTrackBar(Id id, QWidget* parent);
    void chainTabStops();
    template <typename W> W* control(std::string_view name) const {
        return findChild<W*>(qtext(name));
    }
    bool fileListBoxKeyPress(const QKeyEvent& event);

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

    std::unique_ptr<OptionBinder> m_binder;
    MainWindowController m_controller;
    QString m_lastChosenEmulator;

    FileListModel* m_fileModel = nullptr;
    FileListBox* m_fileListBox = nullptr;
    DirectoryListBox* m_directoryListBox = nullptr;
    DriveComboBox* m_driveComboBox = nullptr;
    QLabel* m_lblNumberOfRoms = nullptr;
    QWidget* m_btnLAUNCH = nullptr;
    TfrmSplash* m_frmSplash = nullptr;
};

} // namespace vodavav::qt
