/*
 * The main window, built from the control table, with Qt's events turned into calls on the
 * controller. The constructor makes the file model and then runs buildControls, which creates each
 * row's widget, colours it and places it, connects buttons and lists to the controller, sets the
 * tab and stacking order and ends by asking the controller to fill the browser. The controller
 * then drives the window through the MainWindowView overrides: filesChanging and showFiles bracket
 * every change to the file model, and the show methods mirror its state into the widgets.
 * Activation, Enter, double clicks and the launch tooltip reach the controller through event and
 * eventFilter. Closing quits the application, and the destructor runs FormDestroy.
 */
#include "tvemoxmain.h"

#include "appearance.h"
#include "directorylistbox.h"
#include "drivecombobox.h"
#include "filelistbox.h"
#include "filelistmodel.h"
#include "launcher.h"
#include "listentrydelegate.h"
#include "optionbinder.h"
#include "picturebutton.h"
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

#include <chrono>

namespace vodavav::qt {

namespace {

// Keeps the descriptor's order, so the control lists the option's choices in the same order as the
// descriptor.
QStringList choiceTexts(Id id) {
    QStringList texts;
    for (const std::string_view choice : descriptor(id).choices) {
        texts << qtext(choice);
    }
    return texts;
}

// The colours of the platform's own controls, as a freshly made one has them.
QPalette platformPalette(ControlKind kind) {
    // Only drop-down lists get the plain list variant; every other kind takes the application
    // palette unchanged.
    return kind == ControlKind::DropDownList ? plainListPalette(QApplication::palette())
                                             : QApplication::palette();
}

// Steady-clock milliseconds since that clock's epoch: only the gaps between calls mean anything,
// and typed() receives it as the time of each keystroke.
std::chrono::milliseconds now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

// m_binder is declared before m_controller, so it exists before the controller is built, and the
// controller receives this window as its view.
TVemoxMain::TVemoxMain(Launcher& launcher, Platform& platform, Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_binder(std::make_unique<OptionBinder>(launcher.options())),
      m_controller(launcher, platform, messages, *this) {
    setObjectName(qtext(kMainWindowName));
    setWindowTitle(qtext(kMainWindowCaption));
    setFixedSize(qsize(kMainClientSize));
    // Picked for the current pixel ratio; event() picks it again when the window moves to another
    // screen.
    setFont(windowFont(devicePixelRatioF()));
    setPalette(windowPalette(palette()));
    setAutoFillBackground(true);
    // Must exist before buildControls, because makeFileList hands it to the file list.
    m_fileModel = new FileListModel(launcher.files(), this);
    buildControls();

    m_frmSplash = new TfrmSplash(this);
    // Runs before every show of the splash, so the splash never gets a taskbar button.
    m_frmSplash->setBeforeShow([](QWidget* splash) { hideFromTaskbar(*splash); });
    m_fileListBox->setFocus();
}

TVemoxMain::~TVemoxMain() {
    FormDestroy();
}

// Rows are handled in table order, and a parent is found by its object name, so a row's parent
// must come earlier in the table.
void TVemoxMain::buildControls() {
    for (const ControlRow& row : mainWindowControls()) {
        QWidget* parent = row.parent == kMainWindowName ? this : control<QWidget>(row.parent);
        QWidget* widget = makeControl(row, parent);
        widget->setObjectName(qtext(row.name));
        if (row.kind == ControlKind::Label) {
            // Labels size themselves to their text, from their place.
            widget->move(row.bounds.left, row.bounds.top);
            // Labels keep only the top left of their bounds; their size comes from their text.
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
        // The action is copied into the lambda, so each button reports its own action to the
        // controller on every click.
        if (row.action != ButtonAction::None) {
            const ButtonAction action = row.action;
            const auto click = [this, action] { m_controller.click(action); };
            if (auto* picture = qobject_cast<PictureButton*>(widget)) {
                connect(picture, &PictureButton::clicked, this, click);
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                connect(button, &QPushButton::clicked, this, click);
            }
        }
    }
    // Looked up by name once every row exists; the table must contain these names.
    m_btnLAUNCH = control<QWidget>("btnLAUNCH");
    m_lblNumberOfRoms = control<QLabel>("lblNumberOfRoms");
    m_fileListBox = control<FileListBox>("fileListBox");
    m_directoryListBox = control<DirectoryListBox>("directoryListBox");
    m_driveComboBox = control<DriveComboBox>("driveComboBox");
    // Flat: one plain dark line instead of a sunken border.
    QPalette fileColours = m_fileListBox->palette();
    fileColours.setColor(QPalette::WindowText, Qt::black);
    m_fileListBox->setPalette(fileColours);

    chainTabStops();
    // Raised from the lowest up, the widgets stack as the table says.
    const auto stack = [this](std::string_view parent) {
        const std::vector<const ControlRow*> stacked = stackedFromTop(parent);
        // Walks the rows bottom first: for a stack given top first as A, B, C, it raises C, then
        // B, then A, leaving A on top.
        for (auto row = stacked.rbegin(); row != stacked.rend(); ++row) {
            control<QWidget>((*row)->name)->raise();
        }
    };
    stack(kMainWindowName);
    // Each group box's children are stacked inside that box as well.
    for (const ControlRow& row : mainWindowControls()) {
        if (row.kind == ControlKind::GroupBox) {
            stack(row.name);
        }
    }

    m_binder->onFilterChange([this] { m_controller.cbFilterChange(); });
    connect(m_directoryListBox, &DirectoryListBox::openRequested, this,
            [this](int row) { m_controller.folderOpened(static_cast<std::size_t>(row)); });
    connect(m_directoryListBox, &DirectoryListBox::typed, this, [this](const QString& text) {
        m_controller.typed(BrowserList::Folders, m_directoryListBox->currentRow(),
                           text.toStdString(), now());
    });
    connect(m_driveComboBox, &DriveComboBox::driveChosen, this,
            [this](int entry) { m_controller.driveChosen(static_cast<std::size_t>(entry)); });
    // Reports the selected row, or -1 when the selection becomes empty.
    connect(m_fileListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_fileListBox->selectionModel()->selectedRows();
        m_controller.fileSelected(rows.isEmpty() ? -1 : rows.front().row());
    });
    connect(m_fileListBox, &FileListBox::typed, this, [this](const QString& text) {
        const QModelIndex current = m_fileListBox->currentIndex();
        // -1 tells the controller the file list has no current entry.
        m_controller.typed(BrowserList::Files, current.isValid() ? current.row() : -1,
                           text.toStdString(), now());
    });
    // The viewport is filtered as well, because mouse double clicks reach the viewport rather than
    // the list itself.
    m_fileListBox->installEventFilter(this);
    m_fileListBox->viewport()->installEventFilter(this);
    m_btnLAUNCH->installEventFilter(this);

    // The controller fills the drives, folders and files through the view calls below.
    m_controller.showBrowser();
}

QWidget* TVemoxMain::makeControl(const ControlRow& row, QWidget* parent) {
    switch (row.kind) {
    case ControlKind::Picture:
        return new PictureButton(*row.drawing, qtext(row.text), parent);
    case ControlKind::DriveList:
        // m_controller is already built here, since members are initialised before the constructor
        // body runs.
        return new DriveComboBox(m_controller.driveRoots(), parent);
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
        // Option-bound kinds dereference row.option, so those rows must name an option.
        m_binder->bind(*row.option, list);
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
    // Reached only for a kind the switch does not list.
    return nullptr;
}

FileListBox* TVemoxMain::makeFileList(QWidget* parent) {
    auto* list = new FileListBox(parent);
    list->setModel(m_fileModel);
    // Uniform item sizes let the view take every row's height from a single entry.
    list->setItemDelegate(new ListEntryDelegate(kFileEntryHeight, 0, list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(1);
    return list;
}

QSlider* TVemoxMain::makeTrackBar(Id id, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // Each key step and page step moves exactly one position, with one tick per position from 0 to
    // kPositionMax.
    slider->setRange(0, kPositionMax);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    // Its label comes before it in the table, so it is there already.
    const ControlRow* label = labelShowing(id);
    // The binder receives the label that shows the value, or nullptr when the table has none.
    m_binder->bind(id, slider, label != nullptr ? control<QLabel>(label->name) : nullptr);
    return slider;
}

void TVemoxMain::chainTabStops() {
    // Each radio button is a stop of its own, as Qt's focus moves between them; the arrows
    // choose inside the group as well.
    std::vector<QWidget*> chain;
    for (const ControlRow* row : tabChain()) {
        auto* widget = control<QWidget>(row->name);
        if (row->kind == ControlKind::RadioGroup) {
            for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
                chain.push_back(button);
            }
        } else {
            chain.push_back(widget);
        }
    }
    // Links neighbours pairwise: a chain A, B, C gives A to B and B to C; an empty chain or a
    // chain of one sets nothing.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

void TVemoxMain::FormCreate() {
    m_controller.FormCreate();
}

void TVemoxMain::FormActivate() {
    m_controller.FormActivate();
}

void TVemoxMain::FormDestroy() {
    m_controller.FormDestroy();
}

void TVemoxMain::directoryListBoxChange(const std::string& directory) {
    m_controller.directoryListBoxChange(directory);
}

// Only Return and the keypad Enter launch, and returning true keeps the list from handling them;
// every other key goes on to the list.
bool TVemoxMain::fileListBoxKeyPress(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) {
        return false;
    }
    m_controller.btnLAUNCHClick();
    return true;
}

void TVemoxMain::filesChanging() {
    m_fileModel->beginChange();
}

// Ends the change that filesChanging began; fromTop also scrolls the list back to its first entry.
void TVemoxMain::showFiles(bool fromTop) {
    m_fileModel->endChange();
    if (fromTop) {
        m_fileListBox->scrollToTop();
    }
}

void TVemoxMain::showFolders(const FolderEntries& folders) {
    m_directoryListBox->showFolders(folders);
}

void TVemoxMain::showFolderSelection(std::size_t entry) {
    m_directoryListBox->setCurrentRow(static_cast<int>(entry));
}

void TVemoxMain::showDrive(int entry) {
    m_driveComboBox->showEntry(entry);
}

void TVemoxMain::showCount(const std::string& text) {
    m_lblNumberOfRoms->setText(qtext(text));
    // Resized to fit the new text, as every label is sized in buildControls.
    m_lblNumberOfRoms->adjustSize();
}

void TVemoxMain::showSelection(int entry) {
    QItemSelectionModel* selection = m_fileListBox->selectionModel();
    // A negative entry means no selection.
    if (entry < 0) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = m_fileModel->index(entry);
    // When the selection changes, this fires selectionChanged, so the controller's fileSelected
    // runs again with this entry.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_fileListBox->scrollTo(index);
}

void TVemoxMain::placeWindow() {
    const Point place = mainWindowPlacement({screen()->size().width(), screen()->size().height()});
    move(place.left, place.top);
}

void TVemoxMain::showSplash() {
    m_frmSplash->showModal();
}

std::optional<std::string> TVemoxMain::chooseEmulator() {
    QFileDialog dlgOpen(this, QStringLiteral("Set Vemox Path"));
    dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dlgOpen.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet.
    dlgOpen.setFileMode(QFileDialog::AnyFile);
    // The filter reads "*.exe" but lists every file: emulators on this system have no ".exe".
    dlgOpen.setNameFilter(QStringLiteral("*.exe (*)"));
    // The first time, the dialog starts in the browsed folder; after that it preselects the last
    // file chosen.
    if (m_lastChosenEmulator.isEmpty()) {
        dlgOpen.setDirectory(
            QFile::decodeName(QByteArray::fromStdString(m_controller.browsedDirectory())));
    } else {
        dlgOpen.selectFile(m_lastChosenEmulator);
    }
    if (dlgOpen.exec() != QDialog::Accepted || dlgOpen.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    m_lastChosenEmulator = dlgOpen.selectedFiles().front();
    // Kept as Qt text for the next call, and returned as the file name bytes in the local
    // encoding, the reverse of decodeName above.
    return QFile::encodeName(m_lastChosenEmulator).toStdString();
}

void TVemoxMain::takeFocus() {
    activateWindow();
}

void TVemoxMain::hideWindow() {
    hide();
}

void TVemoxMain::closeWindow() {
    close();
}

void TVemoxMain::setVisible(bool visible) {
    // Only on a hidden-to-shown change, before QWidget::setVisible maps the window.
    if (visible && !isVisible()) {
        hideFromTaskbar(*this);
    }
    QWidget::setVisible(visible);
    if (visible) {
        activateWindow();
        // Window managers that give no focus by themselves never activate the window: the first
        // show stands in for the first activation then.
        if (!m_controller.activated()) {
            // Queued with a zero delay, so FormActivate runs from the event loop after this show
            // has finished.
            QTimer::singleShot(0, this, &TVemoxMain::FormActivate);
        }
    }
}

bool TVemoxMain::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        // The window moved to a screen of another density: the strike font suits ratio 1 only.
        setFont(windowFont(devicePixelRatioF()));
    }
    if (event->type() == QEvent::WindowActivate && !m_controller.activated()) {
        // Out of the event's handling: the splash runs its own modal loop.
        QTimer::singleShot(0, this, &TVemoxMain::FormActivate);
    }
    return QWidget::event(event);
}

bool TVemoxMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fileListBox && event->type() == QEvent::KeyPress) {
        // Returning true swallows the key, so the list never sees Enter.
        return fileListBoxKeyPress(*static_cast<QKeyEvent*>(event));
    }
    // Only a left-button double click launches; other buttons fall through to the default filter.
    if (watched == m_fileListBox->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_controller.fileListBoxDblClick();
        return true;
    }
    if (watched == m_btnLAUNCH && event->type() == QEvent::ToolTip) {
        // Worked out when asked for: exactly what a click would start now.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           displayName(m_controller.launchHint()), m_btnLAUNCH);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TVemoxMain::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the main window by any means ends the run.
    QCoreApplication::quit();
}

} // namespace vodavav::qt
