// The main window's life: what its creation does with the settings file, its first activation,
// the requests that end the run, and the one save at the end.

#include "launcher.h"
#include "qt/appearance.h"
#include "qt/tvemoxmain.h"
#include "settings.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QScreen>

#include <memory>

using namespace vodavav;
using namespace vodavav::qt;
using namespace vodavav::test;

namespace {

// Collects the display text of column 0 for each top-level row, in row order; an empty model gives
// an empty list.
QStringList rowTexts(const QAbstractItemModel* model) {
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i) {
        texts << model->index(i, 0).data().toString();
    }
    return texts;
}

// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened, so a check
// that the text does not contain something also passes when the file does not exist.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each test gets a fresh fixture from init with three ROM files in a "roms" subdirectory. Settings
// are written before FormCreate is called, so creation reads them.
class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creationLoadsPlacesAndPrepares();
    void lastRomSelection_data();
    void lastRomSelection();
    void loadErrorsShownOnceWindowIsUp();
    void splashOnFirstActivationOnly_data();
    void splashOnFirstActivationOnly();
    void requestsToEndStopTheLoop_data();
    void requestsToEndStopTheLoop();
    void savedOnceAtTheEnd();
    void saveFailureShownAfterWindowHides();

private:
    void writeSettings(const QByteArray& content);
    // The settings path comes from the fake platform's program path: creation reads this file and
    // destroying the window writes it.
    QString settingsFile() const {
        return QString::fromStdString(settingsFileName(m_ui->platform().programPath()));
    }
    template <typename W = QWidget> W* find(const char* name) const {
        return m_ui->window()->findChild<W*>(QString::fromLatin1(name));
    }
    QListView* fileList() const { return find<QListView>("fileListBox"); }

    // Owned here and reset in cleanup, so each test's window and files are gone before the next
    // init builds new ones.
    std::unique_ptr<MainWindowFixture> m_ui;
    QString m_roms;
};

// The style is applied once for the whole run, before any window is built.
void LifecycleTest::initTestCase() {
    useVemoxStyle();
}

void LifecycleTest::init() {
    m_ui = std::make_unique<MainWindowFixture>();
    QVERIFY(m_ui->isValid());
    m_roms = m_ui->path() + "/roms";
    QVERIFY(QDir().mkpath(m_roms));
    for (const char* name : {"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}) {
        makeFile(m_roms + "/" + name);
    }
    // The program starts elsewhere; the stored directory brings the list to the ROMs.
    m_ui->build({.start = m_ui->path()});
}

void LifecycleTest::cleanup() {
    m_ui.reset();
}

// Puts the given text into the settings file, which FormCreate then reads.
void LifecycleTest::writeSettings(const QByteArray& content) {
    makeFile(settingsFile(), content);
}

// RomFilter=1 selects "Master System", so only the two .sms files are listed, without their
// extension, and the count reads 2. CommEnable=1 enables the port combo.
void LifecycleTest::creationLoadsPlacesAndPrepares() {
    writeSettings("[DezovESettings]\nRomFilter=1\nLastrom=1\nSplashScreen=0\nRomDirectory=" +
                  m_roms.toUtf8() + "\n[CommSettings]\nCommEnable=1\n");
    m_ui->window()->FormCreate();

    // The window is centred for a 650x480 client; on a 1024x768 screen that is ((1024-650)/2,
    // (768-480)/2) = (187, 144).
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(m_ui->window()->pos(),
             QPoint((screen.width() - 650) / 2, (screen.height() - 480) / 2));
    QCOMPARE(find<QComboBox>("cbFilter")->currentText(), QString("Master System"));
    // COLUMNS.GG is filtered out by the Master System filter.
    QCOMPARE(rowTexts(fileList()->model()), (QStringList{"ALEXKIDD", "sonic"}));
    QCOMPARE(find<QLabel>("lblNumberOfRoms")->text(), QString("Number of Roms: 2"));
    QVERIFY(find<QCheckBox>("chEnableComms")->isChecked());
    QVERIFY(find("cbCommPort")->isEnabled());
    QCOMPARE(find<QComboBox>("cbCommPort")->currentText(), QString("1"));
    QVERIFY(m_ui->messages().shown.empty());
}

// The stored Lastrom value and the row expected to be selected. The list has three entries, rows 0
// to 2, so "3" lies beyond it and selects nothing (-1), as "-1" does. A missing key selects the
// first entry.
void LifecycleTest::lastRomSelection_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("selected");
    QTest::newRow("inside the list") << QByteArray("2") << 2;
    QTest::newRow("absent: the first entry") << QByteArray() << 0;
    QTest::newRow("beyond the list") << QByteArray("3") << -1;
    QTest::newRow("none") << QByteArray("-1") << -1;
}

void LifecycleTest::lastRomSelection() {
    QFETCH(QByteArray, stored);
    QFETCH(int, selected);
    QByteArray content = "[DezovESettings]\nSplashScreen=0\nRomDirectory=" + m_roms.toUtf8() + "\n";
    // An empty stored value leaves the key out entirely rather than writing "Lastrom=" with
    // nothing after it.
    if (!stored.isEmpty()) {
        content += "Lastrom=" + stored + "\n";
    }
    writeSettings(content);
    m_ui->window()->FormCreate();
    // The launcher's selection and the view's selection must agree; an empty view selection is
    // counted as -1.
    QCOMPARE(m_ui->launcher().files().selected(), selected);
    const QModelIndexList rows = fileList()->selectionModel()->selectedRows();
    QCOMPARE(rows.isEmpty() ? -1 : rows.front().row(), selected);
}

// RomDirectory names a directory that does not exist. The error must not appear during FormCreate,
// only once the window has been shown.
void LifecycleTest::loadErrorsShownOnceWindowIsUp() {
    writeSettings("[DezovESettings]\nSplashScreen=0\nRomDirectory=" + m_ui->path().toUtf8() +
                  "/gone\n");
    bool visibleWhenShown = false;
    // Records whether the window was visible at the moment the message box was raised.
    m_ui->messages().onShow = [&] { visibleWhenShown = m_ui->window()->isVisible(); };
    m_ui->window()->FormCreate();
    QVERIFY(m_ui->messages().shown.empty());

    m_ui->window()->show();
    // QTRY_COMPARE keeps processing events until its timeout, so a message that arrives only after
    // show still counts; exactly one is expected.
    QTRY_COMPARE(m_ui->messages().shown.size(), std::size_t{1});
    QVERIFY(m_ui->messages().shown[0].error);
    QVERIFY(QString::fromStdString(m_ui->messages().shown[0].text).contains("gone"));
    QVERIFY(visibleWhenShown);
    // The list stays where the program started, prepared all the same.
    QCOMPARE(m_ui->launcher().romDirectory(), m_ui->path().toStdString());
    QCOMPARE(find<QLabel>("lblNumberOfRoms")->text(), QString("Number of Roms: 0"));
}

// Only a flag of 1, or no flag at all, gives a splash; 0 and 2 both suppress it.
void LifecycleTest::splashOnFirstActivationOnly_data() {
    QTest::addColumn<QByteArray>("flag");
    QTest::addColumn<bool>("splash");
    QTest::newRow("flag 1") << QByteArray("SplashScreen=1\n") << true;
    QTest::newRow("flag absent") << QByteArray() << true;
    QTest::newRow("flag 0") << QByteArray("SplashScreen=0\n") << false;
    QTest::newRow("flag 2") << QByteArray("SplashScreen=2\n") << false;
}

void LifecycleTest::splashOnFirstActivationOnly() {
    QFETCH(QByteArray, flag);
    QFETCH(bool, splash);
    writeSettings("[DezovESettings]\n" + flag);
    m_ui->window()->FormCreate();
    int splashes = 0;
    // Runs for every modal window that opens: it counts those named frmSplash and presses Space so
    // the modal's own loop returns and the test continues.
    const ModalWatch watch([&](QWidget* modal) {
        splashes += modal->objectName() == "frmSplash";
        QTest::keyClick(modal, Qt::Key_Space);
    });
    // The first activation comes from the event loop; the splash's own loop runs inside it.
    const auto settle = [] {
        // Three rounds of processing let the activation event arrive and the nested splash loop
        // finish before anything is counted.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    };
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowActive(m_ui->window()));
    settle();
    QCOMPARE(splashes, splash ? 1 : 0);

    // Later activations, after a modal window or a new show, do not bring it back.
    m_ui->window()->hide();
    // A hide, a new show and a new activation together must still not count as the first
    // activation.
    m_ui->window()->show();
    m_ui->window()->activateWindow();
    settle();
    QCOMPARE(splashes, splash ? 1 : 0);
}

void LifecycleTest::requestsToEndStopTheLoop_data() {
    QTest::addColumn<QString>("request");
    QTest::newRow("EXIT picture") << "exit";
    QTest::newRow("window closed") << "close";
    QTest::newRow("Exit on Launch") << "launch";
}

void LifecycleTest::requestsToEndStopTheLoop() {
    QFETCH(QString, request);
    // ExitOnLaunch=1 together with an emulator path means that launching both starts the emulator
    // and ends the run.
    writeSettings("[DezovESettings]\nSplashScreen=0\nExitOnLaunch=1\nVemoxPath=/opt/vemox\n"
                  "RomDirectory=" +
                  m_roms.toUtf8() + "\n");
    m_ui->window()->FormCreate();
    m_ui->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->window()));

    // Queued with a zero delay so the request is made only after exec below has started the event
    // loop; made earlier, it would have no loop to stop.
    QTimer::singleShot(0, m_ui->window(), [&] {
        if (request == "exit") {
            QTest::mouseClick(find("btnExit"), Qt::LeftButton);
        } else if (request == "close") {
            m_ui->window()->close();
        } else {
            QTest::mouseClick(find("btnLAUNCH"), Qt::LeftButton);
        }
    });
    // If nothing stops the loop within 10 seconds, the guard exits with code 1, so a hang fails
    // the comparison below instead of blocking the run.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!m_ui->window()->isVisible());
    // Only the launch request records a start with the fake platform.
    QCOMPARE(m_ui->platform().starts.size(), request == "launch" ? std::size_t{1} : std::size_t{0});
    // Nothing is written before the window goes.
    QVERIFY(!readAll(settingsFile()).contains("VideoSettings"));
    m_ui->destroyWindow();
    // Settings are written only when the window is destroyed; the [VideoSettings] section shows
    // the write happened.
    QVERIFY(readAll(settingsFile()).contains("[VideoSettings]"));
}

// Creation alone must not create the settings file. FormDestroy writes it with the changed option;
// removing it and then destroying the window must not write it again.
void LifecycleTest::savedOnceAtTheEnd() {
    m_ui->window()->FormCreate();
    QVERIFY(!QFile::exists(settingsFile()));
    m_ui->launcher().options().setChecked(Id::chJapanese, true);
    m_ui->window()->FormDestroy();

    const QString saved = readAll(settingsFile());
    QVERIFY(saved.contains("Japanese=1"));
    int keys = 0;
    for (const QString& line : saved.split('\n')) {
        // Counts key lines: those containing '=' that are neither section headers nor ';' comment
        // lines.
        keys += line.contains('=') && !line.startsWith('[') && !line.startsWith(';');
    }
    // The saved file must hold exactly 33 keys.
    QCOMPARE(keys, 33);
    QVERIFY(QFile::remove(settingsFile()));
    m_ui->destroyWindow();
    QVERIFY(!QFile::exists(settingsFile()));
}

void LifecycleTest::saveFailureShownAfterWindowHides() {
    // The program path points into a directory that does not exist, so writing the settings file
    // next to it fails. build replaces the window that init made.
    m_ui->build({.start = m_ui->path(), .program = "missing/vodavav"});
    m_ui->showCreated();
    // Starts as true, so the check below passes only if the message box actually ran the callback
    // while the window was hidden.
    bool visibleWhenShown = true;
    const TVemoxMain* window = m_ui->window();
    m_ui->messages().onShow = [&] { visibleWhenShown = window->isVisible(); };
    // Drops any messages raised while the window was being shown, so only the save failure is
    // counted.
    m_ui->messages().shown.clear();
    m_ui->destroyWindow();

    QCOMPARE(m_ui->messages().shown.size(), std::size_t{1});
    QVERIFY(m_ui->messages().shown[0].error);
    QCOMPARE(QString::fromStdString(m_ui->messages().shown[0].text),
             "Unable to write to " + settingsFile() + ".");
    QVERIFY(!visibleWhenShown);
}

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
