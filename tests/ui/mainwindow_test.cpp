// The main window on Qt's offscreen platform: its controls, their state, and the actions they
// run, with a fake platform that records launches and fake message boxes.

#include "launcher.h"
#include "qt/appearance.h"
#include "qt/directorylistbox.h"
#include "qt/qtconvert.h"
#include "qt/radiogroup.h"
#include "qt/tvemoxmain.h"
#include "settings.h"
#include "uitestsupport.h"
#include "windowlayout.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolTip>

#include <memory>

using namespace vodavav;
using namespace vodavav::qt;
using namespace vodavav::test;

namespace {

// Maps each table kind to a widget class test. A picture must also have an accessible name. A
// QListWidget is also a QListView, so it is excluded from FileList. RadioGroup is excluded from
// GroupBox, so a radio group matches only its own kind.
bool hasKind(const QWidget* w, ControlKind kind) {
    switch (kind) {
    case ControlKind::Picture:
        return w->inherits("vodavav::qt::PictureButton") && !w->accessibleName().isEmpty();
    case ControlKind::DriveList:
        return w->inherits("vodavav::qt::DriveComboBox");
    case ControlKind::DirectoryList:
        return w->inherits("vodavav::qt::DirectoryListBox");
    case ControlKind::FileList:
        return qobject_cast<const QListView*>(w) != nullptr && !w->inherits("QListWidget");
    case ControlKind::DropDownList:
        return qobject_cast<const QComboBox*>(w) != nullptr;
    case ControlKind::Label:
        return qobject_cast<const QLabel*>(w) != nullptr;
    case ControlKind::GroupBox:
        return qobject_cast<const QGroupBox*>(w) != nullptr &&
               !w->inherits("vodavav::qt::RadioGroup");
    case ControlKind::RadioGroup:
        return w->inherits("vodavav::qt::RadioGroup");
    case ControlKind::CheckBox:
        return qobject_cast<const QCheckBox*>(w) != nullptr;
    case ControlKind::TrackBar:
        return qobject_cast<const QSlider*>(w) != nullptr;
    case ControlKind::PushButton:
        return qobject_cast<const QPushButton*>(w) != nullptr;
    }
    // Reached only for a kind value outside the cases listed above.
    return false;
}

// The text a freshly built window shows on the control: its own, its option's caption, or the
// text its option gives its label. A picture's text is its accessible name.
QString expectedText(const ControlRow& row) {
    // A picture's caption is expected to be empty; its name is checked through accessibleName in
    // everyControlInPlace.
    if (row.kind == ControlKind::Picture) {
        return {};
    }
    // A label tied to an option shows the text built from the option's initial value, as in
    // freshlyBuiltState's "Frame Skip: Disabled".
    if (row.kind == ControlKind::Label && row.option) {
        return qtext(frameSkipText(descriptor(*row.option).built));
    }
    if (row.option) {
        return qtext(descriptor(*row.option).caption);
    }
    return qtext(row.text);
}

// The option's choices, in order. A label has no items even when it is tied to an option.
QStringList expectedItems(const ControlRow& row) {
    QStringList items;
    if (row.option && row.kind != ControlKind::Label) {
        for (const std::string_view choice : descriptor(*row.option).choices) {
            items << qtext(choice);
        }
    }
    return items;
}

// Buttons are tested first, then group box titles, then labels; lists, combo boxes and sliders
// give an empty string.
QString widgetText(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        return g->title();
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        return l->text();
    }
    return {};
}

// Combo box entries, or a radio group's button captions read until button(i) returns null, so the
// group's size does not need to be known.
QStringList widgetItems(const QWidget* w) {
    QStringList items;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
    } else if (const auto* group = qobject_cast<const RadioGroup*>(w)) {
        for (int i = 0; group->button(i) != nullptr; ++i) {
            items << group->button(i)->text();
        }
    }
    return items;
}

QStringList rowTexts(const QAbstractItemModel* model) {
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i) {
        texts << model->index(i, 0).data().toString();
    }
    return texts;
}

} // namespace

// init rebuilds the window for each test in a "roms" directory holding files, subdirectories and a
// hidden one. Most tests show the window first, because clicks and key presses need a shown
// window.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlInPlace();
    void captionsFit();
    void tabOrderWithinEachParent();
    void windowItself();
    void coloursAndBorders();
    void freshlyBuiltState();
    void focusStartsInFileList();

    void optionChangesShowInWidgets();
    void interlocksThroughClicks();
    void userChoicesReachOptions();

    void launchActions_data();
    void launchActions();
    void enterIsConsumed();
    void launchTooltipShowsCommandLine();

    void pathDialogCancelledAndConfirmed();

    void filterChangeUpdatesListAndCount();
    void directoryChangeUpdatesLists();
    void directoryThatCannotBeEnteredKeepsLists();
    void directoryListShowsAncestorsAndSubdirectories();
    void drivesComeFromThePlatform();
    void typedLettersMarkTheEntryTheyLeadTo();
    void aboutPictureShowsSplashModally();

private:
    // findChild searches only the window's children, so the window's own name falls back to the
    // window itself; tabOrderWithinEachParent looks it up as a parent.
    template <typename W = QWidget> W* find(std::string_view name) const {
        W* w = m_ui->window()->findChild<W*>(qtext(name));
        if (w == nullptr && m_ui->window()->objectName() == qtext(name)) {
            w = qobject_cast<W*>(m_ui->window());
        }
        return w;
    }
    QListView* fileList() const { return find<QListView>("fileListBox"); }
    QString romPath(const QString& name) const { return m_roms + "/" + name; }
    // Clicks the centre of the row's rectangle in the viewport, so the selection takes the same
    // mouse path a user's click would.
    void selectFile(int row);
    void writeSettings(const QByteArray& content);

    std::unique_ptr<MainWindowFixture> m_ui;
    QString m_roms;
};

void MainWindowTest::initTestCase() {
    useVemoxStyle();
}

// README.TXT does not match the mask and .hidden is not listed; More/zaxxon.sg is the only file
// below the start directory, for the directory tests.
void MainWindowTest::init() {
    m_ui = std::make_unique<MainWindowFixture>();
    QVERIFY(m_ui->isValid());
    m_roms = m_ui->path() + "/roms";
    QVERIFY(QDir().mkpath(m_roms + "/More"));
    QVERIFY(QDir().mkpath(m_roms + "/again"));
    QVERIFY(QDir().mkpath(m_roms + "/.hidden"));
    for (const char* name : {"ALEXKIDD.SMS", "COLUMNS.GG", "README.TXT", "sonic.sms"}) {
        makeFile(romPath(name));
    }
    makeFile(m_roms + "/More/zaxxon.sg");
    // The window starts directly in the ROM directory, so the lists are filled without any
    // settings file.
    m_ui->build({.start = m_roms});
}

void MainWindowTest::cleanup() {
    m_ui.reset();
}

void MainWindowTest::selectFile(int row) {
    QListView* view = fileList();
    const QRect entry = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
}

// Writes to the same file name that the launcher derives from the fake platform's program path.
void MainWindowTest::writeSettings(const QByteArray& content) {
    makeFile(QString::fromStdString(settingsFileName(m_ui->platform().programPath())), content);
}

// Table-driven check of every control. Labels are compared only by their top-left corner, because
// their size follows their text; drive list items come from the platform, so they are not checked
// against the table.
void MainWindowTest::everyControlInPlace() {
    for (const ControlRow& c : mainWindowControls()) {
        const QWidget* w = find(c.name);
        QVERIFY2(w != nullptr, c.name.data());
        QCOMPARE(w->parentWidget()->objectName(), qtext(c.parent));
        QVERIFY2(hasKind(w, c.kind), c.name.data());
        if (c.kind == ControlKind::Label) {
            QCOMPARE(w->pos(), qrect(c.bounds).topLeft());
        } else {
            QCOMPARE(w->geometry(), qrect(c.bounds));
        }
        QCOMPARE(widgetText(w), expectedText(c));
        if (c.kind == ControlKind::Picture) {
            QCOMPARE(w->accessibleName(), qtext(c.text));
        }
        if (c.kind != ControlKind::DriveList) {
            QCOMPARE(widgetItems(w), expectedItems(c));
        }
    }
}

// Checked only after exposure, once fonts and geometry are final.
void MainWindowTest::captionsFit() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    for (const QAbstractButton* b : m_ui->window()->findChildren<QAbstractButton*>()) {
        QVERIFY2(captionWidth(b) <= b->width(), qPrintable(b->text()));
    }
    for (const QLabel* l : m_ui->window()->findChildren<QLabel*>()) {
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                 qPrintable(l->text()));
    }
    // A label grows with a longer text.
    m_ui->launcher().options().setValue(Id::tbFrameSkip, 8);
    // Going back from 8 to 0 changes the text from "Frame Skip: 8" to the longer "Frame Skip:
    // Disabled", so the label must widen again after having fitted the shorter text.
    m_ui->launcher().options().setValue(Id::tbFrameSkip, 0);
    const auto* frameSkip = find<QLabel>("lblFrameSkip");
    QVERIFY(frameSkip->fontMetrics().horizontalAdvance(frameSkip->text()) <= frameSkip->width());
}

// Walks the focus chain once around from the file list, keeping only widgets that accept Tab
// focus. For the window and each group box it maps every kept widget to its ancestor that is a
// direct child of that parent, merging consecutive repeats so a group's inner buttons count once.
// The result must equal tabStopsOf.
void MainWindowTest::tabOrderWithinEachParent() {
    std::vector<QWidget*> chain;
    QWidget* start = fileList();
    for (QWidget* w = start;;) {
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.push_back(w);
        }
        w = w->nextInFocusChain();
        if (w == start) {
            break;
        }
    }
    std::vector<std::string_view> parents{kMainWindowName};
    for (const ControlRow& row : mainWindowControls()) {
        if (row.kind == ControlKind::GroupBox) {
            parents.push_back(row.name);
        }
    }
    for (const std::string_view parentName : parents) {
        QStringList expected;
        for (const ControlRow* row : tabStopsOf(parentName)) {
            expected << qtext(row->name);
        }
        const QWidget* parent = find(parentName);
        QStringList seen;
        for (QWidget* w : chain) {
            QWidget* child = w;
            // Climbs until the direct child of the parent is reached; it ends at null for widgets
            // outside the parent, and those are skipped.
            while (child != nullptr && child->parentWidget() != parent) {
                child = child->parentWidget();
            }
            if (child != nullptr && (seen.isEmpty() || seen.back() != child->objectName())) {
                seen << child->objectName();
            }
        }
        QCOMPARE(seen, expected);
    }
}

void MainWindowTest::windowItself() {
    QCOMPARE(m_ui->window()->objectName(), qtext(kMainWindowName));
    QCOMPARE(m_ui->window()->windowTitle(), qtext(kMainWindowCaption));
    QVERIFY(m_ui->window()->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_ui->window()->minimumSize(), qsize(kMainClientSize));
    QCOMPARE(m_ui->window()->maximumSize(), qsize(kMainClientSize));
    if (QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
        QCOMPARE(QFontInfo(m_ui->window()->font()).family(), QString("MS Sans Serif"));
        QCOMPARE(QFontMetrics(m_ui->window()->font()).height(), 13);
    }
}

void MainWindowTest::coloursAndBorders() {
    const QColor window = qcolour(kWindowColour);
    const QColor list = qcolour(kListColour);
    QCOMPARE(m_ui->window()->palette().color(QPalette::Window), window);
    // These controls sit on the window background and draw their text in white.
    for (const char* name : {"chMMX", "rgVsync", "gbVideo", "lblNumberOfRoms", "chExit"}) {
        QCOMPARE(find(name)->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(Qt::white));
    }
    for (const char* name : {"driveComboBox", "directoryListBox", "fileListBox", "cbFilter"}) {
        const QPalette p = find(name)->palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::Base), list);
        QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(Qt::white));
    }
    // These drop-downs keep the application's colours rather than the list colours above: text in
    // its text colour and the button area in its base colour.
    for (const char* name : {"cbResMode", "cbSNESPort", "cbJoySensitivity", "cbCommPort"}) {
        const QPalette p = find(name)->palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::Text),
                 QApplication::palette().color(QPalette::Active, QPalette::Text));
        QCOMPARE(p.color(QPalette::Active, QPalette::Button),
                 QApplication::palette().color(QPalette::Active, QPalette::Base));
    }
    const QPalette button = find("btnVEMOXEXE")->palette();
    QCOMPARE(button.color(QPalette::Active, QPalette::Button),
             QApplication::palette().color(QPalette::Active, QPalette::Button));
    QCOMPARE(button.color(QPalette::Active, QPalette::ButtonText),
             QApplication::palette().color(QPalette::Active, QPalette::ButtonText));

    QCOMPARE(find<QFrame>("directoryListBox")->frameShadow(), QFrame::Sunken);
    QCOMPARE(find<QFrame>("fileListBox")->frameShadow(), QFrame::Plain);

    // What is drawn: the window's colour in a free corner, the list's inside the empty list.
    const QImage shot = m_ui->window()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(640, 449)), window);
    QCOMPARE(QColor(shot.pixel(300, 380)), list);
}

// Every combo box starts with no current entry. Only the listed controls start disabled, and only
// the listed check boxes start checked. All radio groups and the slider start at 0.
void MainWindowTest::freshlyBuiltState() {
    for (const char* name :
         {"cbResMode", "cbSNESPort", "cbJoySensitivity", "cbCommPort", "cbFilter"}) {
        const auto* combo = find<QComboBox>(name);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), QString());
    }
    const QStringList disabled{"cbSNESPort", "cbJoySensitivity", "rgClientServer", "cbCommPort"};
    // The first kControlCount descriptors are those that have a widget on the window.
    for (const Descriptor& d : descriptors().first<kControlCount>()) {
        const QWidget* w = find(d.name.data());
        QVERIFY2(w != nullptr, d.name.data());
        QCOMPARE(w->isEnabled(), !disabled.contains(QLatin1String(d.name.data())));
    }
    const QStringList checked{"chVESADetection", "chVideoCache", "chMMX", "chPentium", "chSound"};
    for (const QCheckBox* box : m_ui->window()->findChildren<QCheckBox*>()) {
        QCOMPARE(box->isChecked(), checked.contains(box->objectName()));
    }
    for (const char* name :
         {"rgVsync", "rgVideoMode", "rgEmuMode", "rgController", "rgClientServer"}) {
        QCOMPARE(find<RadioGroup>(name)->value(), 0);
    }
    QCOMPARE(find<QSlider>("tbFrameSkip")->value(), 0);
    QCOMPARE(find<QLabel>("lblFrameSkip")->text(), QString("Frame Skip: Disabled"));
    // The file list shows the start directory under the built mask, nothing selected.
    QCOMPARE(rowTexts(fileList()->model()),
             (QStringList{"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}));
    QVERIFY(!fileList()->selectionModel()->hasSelection());
}

void MainWindowTest::focusStartsInFileList() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowActive(m_ui->window()));
    QCOMPARE(QApplication::focusWidget(), fileList());
}

// Values pushed into the options show in the widgets even when out of range. For the three-button
// vsync group, 9 shows as the last button (2) and -5 as none. For the resolution combo, 9 gives -1
// in both the widget and the option. Frame skip 12 becomes 8, and the label follows.
void MainWindowTest::optionChangesShowInWidgets() {
    OptionSet& options = m_ui->launcher().options();
    auto* vsync = find<RadioGroup>("rgVsync");
    options.setValue(Id::rgVsync, 9);
    QCOMPARE(vsync->value(), 2);
    QVERIFY(vsync->button(2)->isChecked());
    options.setValue(Id::rgVsync, -5);
    QCOMPARE(vsync->value(), -1);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!vsync->button(i)->isChecked());
    }

    auto* resolution = find<QComboBox>("cbResMode");
    options.setValue(Id::cbResMode, 3);
    QCOMPARE(resolution->currentIndex(), 3);
    options.setValue(Id::cbResMode, 9);
    QCOMPARE(resolution->currentIndex(), -1);
    QCOMPARE(options.value(Id::cbResMode), -1);

    options.setValue(Id::tbFrameSkip, 12);
    QCOMPARE(find<QSlider>("tbFrameSkip")->value(), 8);
    QCOMPARE(find<QLabel>("lblFrameSkip")->text(), QString("Frame Skip: 8"));

    options.setEnabled(Id::chMMX, false);
    QVERIFY(!find("chMMX")->isEnabled());
    options.setChecked(Id::chMMX, false);
    QVERIFY(!find<QCheckBox>("chMMX")->isChecked());
}

// Border raster forces video mode 1 and disables it, and checks and disables palette raster.
// Unchecking border raster re-enables palette raster but leaves it checked, and video mode stays
// disabled until palette raster is unchecked too.
void MainWindowTest::interlocksThroughClicks() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    const OptionSet& options = m_ui->launcher().options();
    auto* videoMode = find<RadioGroup>("rgVideoMode");
    auto* palette = find<QCheckBox>("chPalRaster");

    clickIndicator(find<QCheckBox>("chBorderRaster"));
    QVERIFY(options.checked(Id::chBorderRaster));
    QCOMPARE(videoMode->value(), 1);
    QVERIFY(!videoMode->isEnabled());
    QVERIFY(palette->isChecked());
    QVERIFY(!palette->isEnabled());

    clickIndicator(find<QCheckBox>("chBorderRaster"));
    QVERIFY(palette->isEnabled());
    QVERIFY(palette->isChecked());
    QVERIFY(!videoMode->isEnabled());
    clickIndicator(palette);
    QVERIFY(videoMode->isEnabled());
    QCOMPARE(videoMode->value(), 1);

    // Checking the PSG graph unchecks and disables the video cache in both the widget and the
    // option.
    clickIndicator(find<QCheckBox>("chPSGGraph"));
    QVERIFY(!find<QCheckBox>("chVideoCache")->isChecked());
    QVERIFY(!find("chVideoCache")->isEnabled());
    QVERIFY(!options.checked(Id::chVideoCache));

    // Joystick (2) enables only the sensitivity combo and SNES Pad (6) only the SNES port combo;
    // enabling comms enables both of its controls.
    auto* controller = find<RadioGroup>("rgController");
    clickIndicator(controller->button(2)); // Joystick
    QCOMPARE(options.value(Id::rgController), 2);
    QVERIFY(find("cbJoySensitivity")->isEnabled());
    QVERIFY(!find("cbSNESPort")->isEnabled());
    clickIndicator(controller->button(6)); // SNES Pad
    QVERIFY(!find("cbJoySensitivity")->isEnabled());
    QVERIFY(find("cbSNESPort")->isEnabled());

    clickIndicator(find<QCheckBox>("chEnableComms"));
    QVERIFY(find("rgClientServer")->isEnabled());
    QVERIFY(find("cbCommPort")->isEnabled());
}

// Key presses and clicks on the widgets must update the options; a Down key on the resolution
// combo leaves it at some valid index that the option matches.
void MainWindowTest::userChoicesReachOptions() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    const OptionSet& options = m_ui->launcher().options();

    auto* slider = find<QSlider>("tbFrameSkip");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(options.value(Id::tbFrameSkip), 1);
    QCOMPARE(find<QLabel>("lblFrameSkip")->text(), QString("Frame Skip: 1"));

    auto* resolution = find<QComboBox>("cbResMode");
    resolution->setFocus();
    QTest::keyClick(resolution, Qt::Key_Down);
    QCOMPARE(options.value(Id::cbResMode), resolution->currentIndex());
    QVERIFY(resolution->currentIndex() >= 0);

    clickIndicator(find<RadioGroup>("rgEmuMode")->button(5));
    QCOMPARE(options.value(Id::rgEmuMode), 5);
    clickIndicator(find<QCheckBox>("chJapanese"));
    QVERIFY(options.checked(Id::chJapanese));
}

// Each row gives a trigger, a file row (-1 for no selection), the emulator path, the
// exit-on-launch box, whether the fake start succeeds, and then the expected message, start and
// visibility. The window closes only when exit-on-launch is set and the start worked; a failed
// start shows its error and keeps the window open.
void MainWindowTest::launchActions_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("emulator");
    QTest::addColumn<bool>("exitOnLaunch");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("stillOpen");

    const QString emu = "/opt/emu/vemox";
    QTest::newRow("Enter") << "enter" << 0 << emu << false << true << "" << true << true;
    QTest::newRow("double click") << "double" << 2 << emu << false << true << "" << true << true;
    QTest::newRow("LAUNCH picture") << "picture" << 1 << emu << false << true << "" << true << true;
    QTest::newRow("nothing selected") << "picture" << -1 << emu << false << true
                                      << "Please select a ROM to launch !!!" << false << true;
    QTest::newRow("no emulator") << "enter" << 0 << "" << false << true
                                 << "Please set the path for Vemox !!!" << false << true;
    QTest::newRow("exit on launch") << "double" << 0 << emu << true << true << "" << true << false;
    QTest::newRow("start fails, exit on launch")
        << "enter" << 0 << emu << true << false << "Unable to start /opt/emu/vemox: No such file"
        << true << true;
}

void MainWindowTest::launchActions() {
    QFETCH(QString, trigger);
    QFETCH(int, row);
    QFETCH(QString, emulator);
    QFETCH(bool, exitOnLaunch);
    QFETCH(bool, startWorks);
    QFETCH(QString, shown);
    QFETCH(bool, started);
    QFETCH(bool, stillOpen);

    // The path is set directly on the launcher, and the fake platform's result decides whether the
    // start succeeds.
    m_ui->launcher().setEmuPath(emulator.toStdString());
    if (!startWorks) {
        m_ui->platform().startResult = {false, "No such file"};
    }
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    if (exitOnLaunch) {
        clickIndicator(find<QCheckBox>("chExit"));
    }
    if (row >= 0) {
        selectFile(row);
        // The click must reach the launcher's selection, not only the view's.
        QCOMPARE(m_ui->launcher().files().selected(), row);
    }
    QListView* view = fileList();
    if (trigger == "enter") {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    } else if (trigger == "double") {
        // Double clicks the row's centre; every data row using this trigger has a row of 0 or
        // more.
        const QRect entry = view->visualRect(view->model()->index(row, 0));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    } else {
        QTest::mouseClick(find("btnLAUNCH"), Qt::LeftButton);
    }

    QCOMPARE(m_ui->platform().starts.size(), started ? std::size_t{1} : std::size_t{0});
    if (started) {
        // The rows follow the file list order, so the row number picks the expected file. The
        // expected command line is the emulator, the ROM's full path, and "-noenter"; it runs in
        // the ROM directory.
        const QStringList names{"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"};
        const std::vector<std::string> expected{emulator.toStdString(),
                                                romPath(names[row]).toStdString(), "-noenter"};
        QCOMPARE(m_ui->platform().starts[0].line.arguments, expected);
        QCOMPARE(m_ui->platform().starts[0].workingDirectory, m_roms.toStdString());
    }
    if (shown.isEmpty()) {
        QVERIFY(m_ui->messages().shown.empty());
    } else {
        QCOMPARE(m_ui->messages().shown.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(m_ui->messages().shown[0].text), shown);
    }
    QCOMPARE(m_ui->window()->isVisible(), stillOpen);
}

// Enter launches and nothing else sees the key: not the list's own activation, not the window.
void MainWindowTest::enterIsConsumed() {
    // Counts the key presses that reach the window; returning false lets every event through, so
    // the filter only watches.
    struct KeyWatch : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            keys += e->type() == QEvent::KeyPress;
            return false;
        }
    } watch;
    m_ui->launcher().setEmuPath("/opt/emu/vemox");
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    m_ui->window()->installEventFilter(&watch);
    QSignalSpy activated(fileList(), &QAbstractItemView::activated);
    selectFile(1);
    fileList()->setFocus();
    // Return and Enter each launch once, so two starts are expected, while the list's activated
    // signal and the window see neither key.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(fileList(), key);
    }
    QCOMPARE(m_ui->platform().starts.size(), std::size_t{2});
    QCOMPARE(activated.count(), 0);
    QCOMPARE(watch.keys, 0);
}

void MainWindowTest::launchTooltipShowsCommandLine() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    QWidget* launch = find("btnLAUNCH");
    // Sends a synthetic tooltip help event to the button and reads back the text that QToolTip is
    // showing.
    const auto askTooltip = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), launch->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(launch, &help);
        return QToolTip::text();
    };
    // The tooltip gives the same reasons a launch would report: no selection first, then no
    // emulator path, then the full command line with "-jap" once Japanese is checked. It never
    // starts anything or raises a message box.
    QCOMPARE(askTooltip(), QString("Please select a ROM to launch !!!"));
    selectFile(0);
    QCOMPARE(askTooltip(), QString("Please set the path for Vemox !!!"));
    m_ui->launcher().setEmuPath("/opt/emu/vemox");
    clickIndicator(find<QCheckBox>("chJapanese"));
    QCOMPARE(askTooltip(), "/opt/emu/vemox " + romPath("ALEXKIDD.SMS") + " -noenter -jap");
    QVERIFY(m_ui->platform().starts.empty());
    QVERIFY(m_ui->messages().shown.empty());
}

// The stored path is kept when the dialog is cancelled and replaced only when a file is confirmed.
void MainWindowTest::pathDialogCancelledAndConfirmed() {
    writeSettings("[DezovESettings]\nVemoxPath=/stored/vemox\nSplashScreen=0\nRomDirectory=" +
                  m_roms.toUtf8() + "\n");
    const QString chosen = m_ui->path() + "/emulator";
    makeFile(chosen);
    m_ui->window()->FormCreate();
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    QCOMPARE(m_ui->launcher().emuPath(), std::string("/stored/vemox"));

    // Clicks the path button while a watch handles whatever modal opens, runs the given action on
    // it if it is a file dialog, and closes it so the click returns. ran fails the test if no file
    // dialog appeared.
    const auto openDialog = [&](std::function<void(QFileDialog*)> act) {
        bool ran = false;
        const ModalWatch watch([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ran = dialog != nullptr;
            if (dialog != nullptr) {
                act(dialog);
            }
            modal->close();
        });
        QTest::mouseClick(find("btnVEMOXEXE"), Qt::LeftButton);
        QVERIFY(ran);
    };

    // The first time: the browsed folder, no file name, the "*.exe" text that hides nothing.
    openDialog([&](QFileDialog* dialog) {
        QCOMPARE(dialog->objectName(), QString("dlgOpen"));
        QCOMPARE(dialog->windowTitle(), QString("Set Vemox Path"));
        QCOMPARE(dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(), QString("*.exe"));
        QCOMPARE(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), QString());
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_roms).canonicalPath());
        // The model's name filter is "*" even though the type combo shows "*.exe", so every file
        // stays visible.
        QCOMPARE(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList{"*"});
        dialog->reject();
    });
    QCOMPARE(m_ui->launcher().emuPath(), std::string("/stored/vemox"));

    openDialog([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setText(chosen);
        // Return in the file name field accepts the dialog with the typed path.
        QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(m_ui->launcher().emuPath(), chosen.toStdString());

    // Later: the file chosen last in this run; cancelling keeps it.
    openDialog([&](QFileDialog* dialog) {
        // A later opening starts in the directory of the file chosen last, with its bare name
        // filled in.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_ui->path()).canonicalPath());
        QCOMPARE(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), QString("emulator"));
        dialog->reject();
    });
    QCOMPARE(m_ui->launcher().emuPath(), chosen.toStdString());
}

// The model tester checks the model's consistency through every change. Filter 0 lists all three
// ROMs with their extensions, 1 the .sms files and 2 the .gg file without extensions, 5 none, and
// returning to 0 restores all three. The count label follows each step.
void MainWindowTest::filterChangeUpdatesListAndCount() {
    QAbstractItemModelTester tester(fileList()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto* filter = find<QComboBox>("cbFilter");
    auto* count = find<QLabel>("lblNumberOfRoms");
    struct Step {
        int filter;
        QStringList entries;
    };
    const std::vector<Step> steps{
        {0, {"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}},
        {1, {"ALEXKIDD", "sonic"}},
        {2, {"COLUMNS"}},
        {5, {}},
        {0, {"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}},
    };
    for (const Step& step : steps) {
        filter->setCurrentIndex(step.filter);
        QCOMPARE(m_ui->launcher().options().value(Id::cbFilter), step.filter);
        QCOMPARE(rowTexts(fileList()->model()), step.entries);
        QCOMPARE(count->text(), QString("Number of Roms: %1").arg(step.entries.size()));
    }
}

void MainWindowTest::directoryChangeUpdatesLists() {
    QAbstractItemModelTester tester(fileList()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    find<QComboBox>("cbFilter")->setCurrentIndex(3); // SG-1000
    auto* directories = find<DirectoryListBox>("directoryListBox");
    // Returns the row of the directory entry with exactly this name, or -1 when there is none.
    const auto rowOf = [&](const QString& name) {
        const QList<QListWidgetItem*> items = directories->findItems(name, Qt::MatchExactly);
        return items.isEmpty() ? -1 : directories->row(items.front());
    };
    const int more = rowOf("More");
    QVERIFY(more >= 0);
    // With SG-1000 selected, "More" holds the only match, zaxxon, listed without its extension.
    doubleClick(directories->viewport(),
                directories->visualItemRect(directories->item(more)).center());
    QCOMPARE(m_ui->launcher().romDirectory(), (m_roms + "/More").toStdString());
    QCOMPARE(rowTexts(fileList()->model()), QStringList{"zaxxon"});
    QCOMPARE(find<QLabel>("lblNumberOfRoms")->text(), QString("Number of Roms: 1"));
    QCOMPARE(directories->currentItem()->text(), QString("More"));

    // Enter on an ancestor goes back up.
    directories->setFocus();
    // Under the SG-1000 filter the ROM directory has no matching file, so the list goes back to
    // empty.
    directories->setCurrentRow(rowOf("roms"));
    QTest::keyClick(directories, Qt::Key_Return);
    QCOMPARE(m_ui->launcher().romDirectory(), m_roms.toStdString());
    QCOMPARE(rowTexts(fileList()->model()), QStringList{});
    QVERIFY(m_ui->messages().shown.empty());
}

void MainWindowTest::directoryThatCannotBeEnteredKeepsLists() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    auto* directories = find<DirectoryListBox>("directoryListBox");
    const QList<QListWidgetItem*> again = directories->findItems("again", Qt::MatchExactly);
    QCOMPARE(again.size(), 1);
    const int row = directories->row(again.front());
    selectFile(1);
    // The directory is removed after the list was built, so its entry is still shown but can no
    // longer be entered.
    QVERIFY(QDir(m_roms + "/again").removeRecursively());

    doubleClick(directories->viewport(),
                directories->visualItemRect(directories->item(row)).center());
    // Exactly one error naming the directory appears, and the directory, file list and selection
    // are kept.
    QCOMPARE(m_ui->messages().shown.size(), std::size_t{1});
    QVERIFY(m_ui->messages().shown[0].error);
    QVERIFY(QString::fromStdString(m_ui->messages().shown[0].text).contains("again"));
    QCOMPARE(m_ui->launcher().romDirectory(), m_roms.toStdString());
    QCOMPARE(rowTexts(fileList()->model()),
             (QStringList{"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}));
    QCOMPARE(m_ui->launcher().files().selected(), 1);
    QCOMPARE(fileList()->selectionModel()->selectedRows().value(0).row(), 1);
    QCOMPARE(find<QLabel>("lblNumberOfRoms")->text(), QString("Number of Roms: "));
}

void MainWindowTest::directoryListShowsAncestorsAndSubdirectories() {
    auto* directories = find<DirectoryListBox>("directoryListBox");
    // The entries are "/", each component of the absolute ROM path, then the visible
    // subdirectories, with "again" before "More". For /tmp/x/roms the list is "/", "tmp", "x",
    // "roms", "again", "More", with levels 0, 1, 2, 3, 4, 4 and current row 3.
    QStringList expected{"/"};
    const QStringList parts = QDir(m_roms).absolutePath().split('/', Qt::SkipEmptyParts);
    expected << parts << "again"
             << "More";
    QStringList shown;
    QList<int> levels;
    for (int i = 0; i < directories->count(); ++i) {
        shown << directories->item(i)->text();
        // The indent level is stored under Qt::UserRole + 1. Every entry must be exactly
        // kDirectoryEntryHeight tall.
        levels << directories->item(i)->data(Qt::UserRole + 1).toInt();
        QCOMPARE(directories->visualItemRect(directories->item(i)).height(), kDirectoryEntryHeight);
    }
    QCOMPARE(shown, expected);
    const int current = static_cast<int>(parts.size());
    for (int i = 0; i <= current; ++i) {
        QCOMPARE(levels[i], i);
    }
    QCOMPARE(levels[current + 1], current + 1);
    QCOMPARE(levels[current + 2], current + 1);
    QCOMPARE(directories->currentRow(), current);
    // The controller's folder entries run parallel to the rows, so index current + 2 is "More".
    const std::vector<FolderEntry>& folders = m_ui->window()->controller().folders().entries;
    QCOMPARE(folders[0].path, std::string("/"));
    QCOMPARE(folders[static_cast<std::size_t>(current) + 2].path, (m_roms + "/More").toStdString());
    QCOMPARE(fileList()->visualRect(fileList()->model()->index(0, 0)).height(), kFileEntryHeight);
}

void MainWindowTest::drivesComeFromThePlatform() {
    const std::string dir = m_ui->path().toStdString();
    // The drives come from the fixture's pairs; both "/" and the test directory contain the start
    // directory, and the current entry must be the test directory.
    m_ui->build({.start = m_roms,
                 .drives = {{"/", "/"}, {dir, dir}, {dir + "/elsewhere", dir + "/elsewhere"}}});
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    auto* drives = find<QComboBox>("driveComboBox");
    QCOMPARE(drives->count(), 3);
    QCOMPARE(drives->itemText(1), m_ui->path());
    QCOMPARE(drives->currentText(), m_ui->path());
}

void MainWindowTest::typedLettersMarkTheEntryTheyLeadTo() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    // The keys reach the controller's type-ahead, not Qt's own search.
    fileList()->setFocus();
    // Only sonic.sms starts with "s", so S marks row 2 in both the launcher and the view.
    QTest::keyClick(fileList(), Qt::Key_S);
    QCOMPARE(m_ui->launcher().files().selected(), 2);
    QCOMPARE(fileList()->selectionModel()->selectedRows().value(0).row(), 2);
    auto* directories = find<DirectoryListBox>("directoryListBox");
    directories->setFocus();
    // In the directory list, M moves the current item to "More" without entering it, so the ROM
    // directory is unchanged.
    QTest::keyClick(directories, Qt::Key_M);
    QCOMPARE(directories->currentItem()->text(), QString("More"));
    QCOMPARE(m_ui->launcher().romDirectory(), m_roms.toStdString());
}

void MainWindowTest::aboutPictureShowsSplashModally() {
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));
    bool shown = false;
    // The watch records whether the splash is visible, modal, and the application's modal window,
    // then closes it with Escape; afterwards no modal widget remains and the main window is still
    // shown.
    const ModalWatch watch([&](QWidget* modal) {
        // The main window takes no input meanwhile: the splash is the modal window.
        shown = modal->objectName() == "frmSplash" && modal->isVisible() && modal->isModal() &&
                QGuiApplication::modalWindow() == modal->windowHandle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(find("imgAbout"), Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(m_ui->window()->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
