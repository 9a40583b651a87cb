/*
 * Builds and runs the main window from the table of control rows: each row becomes a widget that
 * is placed, coloured and, for option controls, bound through the OptionBinder, and the finished
 * controls are chained into the tab order. The file list view shows the launcher's file list
 * through FileListModel; filter, directory and drive changes run inside the model's change so
 * views hear of replaced entries, and showBrowser then refreshes the lists, the count and the
 * selection. The selection flows both ways: the view's selection sets the core's selected index,
 * and showSelection copies that index back. The window's run goes through WindowRun: FormCreate, a
 * first activation that reaches FormActivate, and FormDestroy from the destructor.
 */
#include "tvemoxmain.h"

#include "appearance.h"
#include "directorylistbox.h"
#include "drivecombobox.h"
#include "filelistbox.h"
#include "filelistmodel.h"
#include "launcher.h"
#include "lifecycle.h"
#include "listentrydelegate.h"
#include "optionbinder.h"
#include "picturebutton.h"
#include "platform.h"
#include "qtconvert.h"
#include "radiogroup.h"
#include "taskbar.h"
#include "tfrmsplash.h"
#include "windowlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolTip>

#include <optional>
#include <utility>
#include <variant>

namespace vodavav {

namespace {

// Texts in the descriptor's order, so each text's row in the combo box or radio group matches its
// choice's position.
QStringList choiceTexts(Id id) {
    QStringList texts;
    for (const std::string_view choice : descriptor(id).choices) {
        texts << qtext(choice);
    }
    return texts;
}

// The colours of the platform's own controls, as a freshly made one has them.
QPalette platformPalette(ControlKind kind) {
    // Drop-down lists get plainListPalette, whose Button colour is copied from Base so the box's
    // face matches its field; every other kind takes the application palette unchanged.
    return kind == ControlKind::DropDownList ? plainListPalette(QApplication::palette())
                                             : QApplication::palette();
}

// The drive list holds mount points, each shown as it is.
std::vector<std::string> volumeRoots(const std::vector<Volume>& volumes) {
    std::vector<std::string> roots;
    for (const Volume& volume : volumes) {
        roots.push_back(volume.root);
    }
    return roots;
}

} // namespace

TVemoxMain::TVemoxMain(Launcher& launcher, Platform& platform, Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_launcher(launcher),
      m_platform(platform), m_messages(messages),
      m_binder(std::make_unique<OptionBinder>(launcher.options())),
      m_run(launcher, platform, messages) {
    // The name matters: rows whose parent is kMainWindowName are placed on this window, and the
    // tab chain starts from it.
    setObjectName(qtext(kMainWindowName));
    setWindowTitle(qtext(kMainWindowCaption));
    setFixedSize(qsize(kMainClientSize));
    // The font follows the current device pixel ratio; event() picks it again when the window
    // reaches a screen of another ratio.
    setFont(windowFont(devicePixelRatioF()));
    setPalette(windowPalette(palette()));
    setAutoFillBackground(true);
    // Needs m_binder and m_platform, both set in the initializer list; it also sets m_fileListBox,
    // which the focus call below uses.
    buildControls();

    m_frmSplash = new TfrmSplash(this);
    // Runs each time the splash is about to show, so it stays off the taskbar like this window.
    m_frmSplash->setBeforeShow([](QWidget* splash) { hideFromTaskbar(*splash); });
    m_fileListBox->setFocus();
}

TVemoxMain::~TVemoxMain() {
    FormDestroy();
}

void TVemoxMain::buildControls() {
    for (const ControlRow& row : mainWindowControls()) {
        // A row's parent is found by name among the widgets already built, so it must come earlier
        // in the table.
        QWidget* parent = row.parent == kMainWindowName ? this : control<QWidget>(row.parent);
        QWidget* widget = makeControl(row, parent);
        widget->setObjectName(qtext(row.name));
        if (row.kind == ControlKind::Label) {
            // Labels size themselves to their text, from their place.
            widget->move(row.bounds.left, row.bounds.top);
            widget->adjustSize();
        } else {
            widget->setGeometry(qrect(row.bounds));
        }
        if (row.colours == Colours::List) {
            widget->setPalette(listPalette(palette()));
            // The file browser's drop-down lists are flat: without a frame, the style draws
            // them as a plain field of their colour.
            if (auto* list = qobject_cast<QComboBox*>(widget)) {
                list->setFrame(false);
            }
        } else if (row.colours == Colours::Platform) {
            widget->setPalette(platformPalette(row.kind));
        }
    }
    // Looked up by name only after the loop, when every row has its widget.
    m_imgAbout = control<PictureButton>("imgAbout");
    m_btnLAUNCH = control<PictureButton>("btnLAUNCH");
    m_btnExit = control<PictureButton>("btnExit");
    m_btnVEMOXEXE = control<QPushButton>("btnVEMOXEXE");
    m_lblNumberOfRoms = control<QLabel>("lblNumberOfRoms");
    m_fileListBox = control<QListView>("fileListBox");
    m_directoryListBox = control<DirectoryListBox>("directoryListBox");
    m_driveComboBox = control<DriveComboBox>("driveComboBox");
    // Flat: one plain dark line instead of a sunken border.
    QPalette fileColours = m_fileListBox->palette();
    fileColours.setColor(QPalette::WindowText, Qt::black);
    m_fileListBox->setPalette(fileColours);

    std::vector<QWidget*> tabStops;
    chainTabStops(kMainWindowName, tabStops);
    // Consecutive pairs are linked: for stops A, B, C this calls setTabOrder(A, B) then
    // setTabOrder(B, C), so Tab walks the table's order.
    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        setTabOrder(tabStops[i - 1], tabStops[i]);
    }
    // Pictures and labels lie beneath the other controls, where they overlap by a pixel.
    for (const ControlRow& row : mainWindowControls()) {
        if (row.kind == ControlKind::Picture || row.kind == ControlKind::Label) {
            control<QWidget>(row.name)->lower();
        }
    }

    connect(m_imgAbout, &PictureButton::clicked, this, &TVemoxMain::imgAboutClick);
    connect(m_btnLAUNCH, &PictureButton::clicked, this, &TVemoxMain::btnLAUNCHClick);
    connect(m_btnExit, &PictureButton::clicked, this, &TVemoxMain::btnExitClick);
    connect(m_btnVEMOXEXE, &QPushButton::clicked, this, &TVemoxMain::btnVEMOXEXEClick);
    connect(m_directoryListBox, &DirectoryListBox::openRequested, this,
            &TVemoxMain::directoryListBoxChange);
    connect(m_driveComboBox, &DriveComboBox::driveChosen, this,
            &TVemoxMain::directoryListBoxChange);
    // An empty selection maps to -1, which showSelection reads as nothing selected; otherwise the
    // first selected row, the only one under SingleSelection.
    connect(m_fileListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_fileListBox->selectionModel()->selectedRows();
        m_launcher.files().select(rows.isEmpty() ? -1 : rows.front().row());
    });
    // Key presses reach the view itself, but mouse events reach its viewport, so both are
    // filtered; the launch button is filtered for its tool tip.
    m_fileListBox->installEventFilter(this);
    m_fileListBox->viewport()->installEventFilter(this);
    m_btnLAUNCH->installEventFilter(this);

    // Shows the browser before any settings are loaded; FormCreate shows it again once the run has
    // been created.
    showBrowser(Read::Done);
}

QWidget* TVemoxMain::makeControl(const ControlRow& row, QWidget* parent) {
    switch (row.kind) {
    case ControlKind::Picture:
        return new PictureButton(*row.drawing, qtext(row.text), parent);
    case ControlKind::DriveList:
        return new DriveComboBox(volumeRoots(m_platform.volumes()), parent);
    case ControlKind::DirectoryList: {
        auto* list = new DirectoryListBox(parent);
        list->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        return list;
    }
    case ControlKind::FileList:
        return makeFileList(parent);
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(parent);
        list->addItems(choiceTexts(*row.option));
        // Only the filter list gets an after-change hook, so a user's change of filter re-reads
        // the file list through changeList; the other drop-downs only set their option.
        std::function<void()> afterUserChange;
        if (row.option == Id::cbFilter) {
            afterUserChange = [this] { cbFilterChange(); };
        }
        m_binder->bind(*row.option, list, std::move(afterUserChange));
        return list;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(qtext(row.text), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(qtext(row.text), parent);
    case ControlKind::RadioGroup: {
        auto* group = new RadioGroup(qtext(descriptor(*row.option).caption),
                                     choiceTexts(*row.option), row.columns, parent);
        m_binder->bind(*row.option, group);
        return group;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(qtext(descriptor(*row.option).caption), parent);
        m_binder->bind(*row.option, box);
        return box;
    }
    case ControlKind::TrackBar:
        return makeTrackBar(*row.option, parent);
    case ControlKind::PushButton:
        return new QPushButton(qtext(row.text), parent);
    }
    return nullptr;
}

QListView* TVemoxMain::makeFileList(QWidget* parent) {
    // The model's parent is the window, and m_fileModel is kept so that every list change can run
    // inside its change.
    m_fileModel = new FileListModel(m_launcher.files(), this);
    auto* list = new FileListBox(parent);
    list->setModel(m_fileModel);
    list->setItemDelegate(new ListEntryDelegate(kFileEntryHeight, 0, list));
    list->setUniformItemSizes(true);
    // With single selection, selectedRows holds at most one row, which the selection handler
    // relies on.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(1);
    return list;
}

QSlider* TVemoxMain::makeTrackBar(Id id, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // Range 0 to kPositionMax with steps and ticks of one: arrow and page keys each move exactly
    // one position, and every position has a tick.
    slider->setRange(0, kPositionMax);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    // The label that shows the slider's text comes before it in the table.
    QLabel* label = nullptr;
    // The whole table is scanned and the last label row for this option wins; if none names it,
    // the label passed to the binder stays null.
    for (const ControlRow& row : mainWindowControls()) {
        if (row.kind == ControlKind::Label && row.option == id) {
            label = control<QLabel>(row.name);
        }
    }
    m_binder->bind(id, slider, label);
    return slider;
}

void TVemoxMain::chainTabStops(std::string_view parent, std::vector<QWidget*>& chain) {
    // Group boxes are not stops themselves: their own stops are spliced in at their place,
    // recursively; a radio group adds each of its buttons in findChildren order.
    for (const ControlRow* row : tabStopsOf(parent)) {
        auto* widget = control<QWidget>(row->name);
        if (row->kind == ControlKind::GroupBox) {
            chainTabStops(row->name, chain);
        } else if (row->kind == ControlKind::RadioGroup) {
            for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
                chain.push_back(button);
            }
        } else {
            chain.push_back(widget);
        }
    }
}

void TVemoxMain::FormCreate() {
    // Runs inside the model's change, since creating the run may replace the file list's entries.
    m_fileModel->change([this] { m_run.create(); });
    // The placement is worked out from the size of the screen the window is on now.
    const Point place = mainWindowPlacement({screen()->size().width(), screen()->size().height()});
    move(place.left, place.top);
    showBrowser(Read::Done);
}

void TVemoxMain::FormActivate() {
    // Both event() and setVisible queue this call while the run is not yet activated, so two may
    // be pending; this check makes the later one do nothing.
    if (m_run.activated()) {
        return;
    }
    if (m_run.activate()) {
        activateWindow();
    }
    if (m_launcher.splashScreen() == 1) {
        showSplash();
    }
}

void TVemoxMain::FormDestroy() {
    // Hidden first, so the window is off the screen while the run is being destroyed.
    hide();
    m_run.destroy();
}

void TVemoxMain::btnLAUNCHClick() {
    const LaunchResult result = m_launcher.btnLAUNCHClick(m_platform, m_messages);
    if (result.exitRequested) {
        // close() ends in closeEvent, which quits the application.
        close();
    } else if (!result.started) {
        // A message box was shown; the emulator's window, had it started, keeps the focus.
        activateWindow();
    }
}

void TVemoxMain::fileListBoxDblClick() {
    btnLAUNCHClick();
}

bool TVemoxMain::fileListBoxKeyPress(const QKeyEvent& event) {
    // Both Return and the keypad's Enter launch; any other key returns false, so the view still
    // handles it for moving and searching.
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) {
        return false;
    }
    btnLAUNCHClick();
    return true;
}

void TVemoxMain::btnVEMOXEXEClick() {
    QFileDialog dlgOpen(this, QStringLiteral("Set Vemox Path"));
    dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
    // The non-native dialog; AnyFile also accepts a path whose file does not exist.
    dlgOpen.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dlgOpen.setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpen.setFileMode(QFileDialog::AnyFile);
    // The filter reads "*.exe" but lists every file: emulators on this system have no ".exe".
    dlgOpen.setNameFilter(QStringLiteral("*.exe (*)"));
    // The first time it opens in the file list's directory; later it reopens on the emulator last
    // chosen in this window, the only place that sets it.
    if (m_lastChosenEmulator.isEmpty()) {
        dlgOpen.setDirectory(
            QFile::decodeName(QByteArray::fromStdString(m_launcher.files().directory())));
    } else {
        dlgOpen.selectFile(m_lastChosenEmulator);
    }
    if (dlgOpen.exec() == QDialog::Accepted && !dlgOpen.selectedFiles().isEmpty()) {
        m_lastChosenEmulator = dlgOpen.selectedFiles().front();
        // encodeName turns the chosen path back into local file-name bytes, mirroring decodeName
        // above.
        m_launcher.setEmuPath(QFile::encodeName(m_lastChosenEmulator).toStdString());
    }
    // The window takes the focus back whether the dialog was accepted or cancelled.
    activateWindow();
}

void TVemoxMain::btnExitClick() {
    close();
}

void TVemoxMain::imgAboutClick() {
    showSplash();
}

void TVemoxMain::showSplash() {
    // Returns only when the splash closes; the window then takes the focus back.
    m_frmSplash->showModal();
    activateWindow();
}

void TVemoxMain::cbFilterChange() {
    changeList([this] { m_launcher.filterRefresh(); });
}

void TVemoxMain::directoryListBoxChange(const std::string& directory) {
    // Captures directory by reference; the lambda runs within changeList, before this call
    // returns.
    changeList([&] { m_launcher.directoryChange(directory); });
}

void TVemoxMain::changeList(const std::function<void()>& change) {
    try {
        // Only DirectoryError is handled here; any other exception passes on, after the model has
        // told its views.
        m_fileModel->change(change);
    } catch (const DirectoryError& e) {
        // The lists stay on the directory that was shown; so does the drive list.
        showBrowser(Read::Failed);
        m_messages.error(e.what());
        activateWindow();
        return;
    }
    // Reached only when the change did not throw, so the directory list can take its
    // subdirectories from the fresh read.
    showBrowser(Read::Done);
}

void TVemoxMain::showBrowser(Read read) {
    if (read == Read::Done) {
        m_directoryListBox->showDirectory(m_launcher.romDirectory(), m_launcher.files());
        // A fresh list shows from its first entry, wherever the last one was scrolled to.
        m_fileListBox->scrollToTop();
    } else {
        m_directoryListBox->showDirectory(m_launcher.romDirectory());
    }
    // The drive list, count label and selection are refreshed after both kinds of read; adjustSize
    // refits the label to its new text.
    m_driveComboBox->showDirectory(m_launcher.romDirectory());
    m_lblNumberOfRoms->setText(qtext(m_launcher.countLabel()));
    m_lblNumberOfRoms->adjustSize();
    showSelection();
}

void TVemoxMain::showSelection() {
    QItemSelectionModel* selection = m_fileListBox->selectionModel();
    const int selected = m_launcher.files().selected();
    if (selected < 0) {
        selection->clearSelection();
        return;
    }
    const QModelIndex entry = m_fileModel->index(selected);
    // ClearAndSelect makes the entry both current and the only one selected; if the selection
    // changes, the handler writes the same index back to the core.
    selection->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    // Without this, a selection below the visible rows would stay out of sight.
    m_fileListBox->scrollTo(entry);
}

QString TVemoxMain::launchPreview() const {
    const std::variant<CommandLine, std::string> prepared = m_launcher.preparedLaunch(m_platform);
    // A command line goes through displayName so control characters in it show as visible
    // pictures; the other alternative is a text shown as it is.
    if (const auto* line = std::get_if<CommandLine>(&prepared)) {
        return displayName(line->text);
    }
    return qtext(std::get<std::string>(prepared));
}

void TVemoxMain::setVisible(bool visible) {
    // Only on a change from hidden to shown, before QWidget::setVisible maps the window; showing
    // an already visible window skips it.
    if (visible && !isVisible()) {
        hideFromTaskbar(*this);
    }
    QWidget::setVisible(visible);
    if (visible) {
        activateWindow();
        // Window managers that give no focus by themselves never activate the window: the first
        // show stands in for the first activation then.
        if (!m_run.activated()) {
            // A zero-delay timer: FormActivate runs from the event loop, after this show has
            // finished.
            QTimer::singleShot(0, this, &TVemoxMain::FormActivate);
        }
    }
}

bool TVemoxMain::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        // The window moved to a screen of another density: the strike font suits ratio 1 only.
        setFont(windowFont(devicePixelRatioF()));
    }
    if (event->type() == QEvent::WindowActivate && !m_run.activated()) {
        // Out of the event's handling: the splash runs its own modal loop.
        QTimer::singleShot(0, this, &TVemoxMain::FormActivate);
    }
    return QWidget::event(event);
}

bool TVemoxMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fileListBox && event->type() == QEvent::KeyPress) {
        // Returns what the key handler returns, so keys it does not take still reach the view.
        return fileListBoxKeyPress(*static_cast<QKeyEvent*>(event));
    }
    // Only left-button double clicks launch; other buttons fall through to the default handling.
    if (watched == m_fileListBox->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        fileListBoxDblClick();
        return true;
    }
    if (watched == m_btnLAUNCH && event->type() == QEvent::ToolTip) {
        // Worked out when asked for: exactly what a click would start now.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), launchPreview(),
                           m_btnLAUNCH);
        // Returning true stops the default tool tip, which would show the button's fixed text.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TVemoxMain::closeEvent(QCloseEvent* event) {
    // Accepted, so the window closes; quitting the application then ends the event loop.
    event->accept();
    // Closing the main window by any means ends the run.
    QCoreApplication::quit();
}

} // namespace vodavav
