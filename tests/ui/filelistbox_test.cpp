// The file list as a player scrolls and clicks it: where a fresh read shows the list from, and
// which clicks keep the selected entry.

#include "launcher.h"
#include "qt/appearance.h"
#include "qt/directorylistbox.h"
#include "qt/tvemoxmain.h"
#include "settings.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QScrollBar>

#include <memory>

using namespace vodavav;
using namespace vodavav::qt;
using namespace vodavav::test;

// Each test gets a fresh main window over a temporary directory that init fills with ROM folders;
// cleanup destroys the window.
class FileListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshReadShowsTheFirstEntry_data();
    void freshReadShowsTheFirstEntry();
    void failedReadKeepsThePlace();
    void clicksBesideTheSelectionKeepIt_data();
    void clicksBesideTheSelectionKeepIt();

private:
    QListView* fileList() const { return m_ui->window()->findChild<QListView*>("fileListBox"); }
    // The row under a point just inside the viewport's top-left corner, that is, the top entry
    // shown; -1 when nothing is there.
    int firstShownRow() const { return fileList()->indexAt(QPoint(2, 2)).row(); }
    void openDirectory(const QString& name);
    void scrollToEnd();

    std::unique_ptr<MainWindowFixture> m_ui;
    QString m_roms;
};

void FileListBoxTest::initTestCase() {
    useVemoxStyle();
}

void FileListBoxTest::init() {
    m_ui = std::make_unique<MainWindowFixture>();
    QVERIFY(m_ui->isValid());
    m_roms = m_ui->path() + "/roms";
    // Far more entries than the list shows at once, in the folder and in its subfolder.
    QVERIFY(QDir().mkpath(m_roms + "/sub"));
    for (int i = 0; i < 200; ++i) {
        // Zero-padded to three digits so that names sort in number order: 7 becomes "007".
        const QString number = QString::number(i).rightJustified(3, '0');
        // Odd numbers get .gg and even numbers .sms, for example game001.gg and game002.sms.
        makeFile(m_roms + "/game" + number + (i % 2 ? ".gg" : ".sms"));
        makeFile(m_roms + "/sub/other" + number + ".sms");
    }
    // And a short one, with empty space below its entries.
    QVERIFY(QDir().mkpath(m_roms + "/few"));
    for (const char* name : {"a.sms", "b.sms", "c.sms"}) {
        makeFile(m_roms + "/few/" + name);
    }
    const std::string sub = (m_roms + "/sub").toStdString();
    // The second drive is the subfolder itself, so choosing drive 1 leads into roms/sub, as the
    // "drive" case checks.
    m_ui->build({.start = m_roms, .drives = {{"/", "/"}, {sub, sub}}});
    m_ui->window()->show();
    // The window must be active so that the key and mouse events of the tests reach it.
    QVERIFY(QTest::qWaitForWindowActive(m_ui->window()));
}

void FileListBoxTest::cleanup() {
    m_ui.reset();
}

void FileListBoxTest::openDirectory(const QString& name) {
    auto* directories = m_ui->window()->findChild<DirectoryListBox*>("directoryListBox");
    const QList<QListWidgetItem*> items = directories->findItems(name, Qt::MatchExactly);
    // Exactly one entry with that text must exist, or the double click could open the wrong
    // folder.
    QCOMPARE(items.size(), 1);
    doubleClick(directories->viewport(), directories->visualItemRect(items.front()).center());
}

void FileListBoxTest::scrollToEnd() {
    fileList()->setFocus();
    // Without a current entry the first key only makes the first entry current.
    QTest::keyClick(fileList(), Qt::Key_End);
    QTest::keyClick(fileList(), Qt::Key_End);
    // Proves the list really scrolled; otherwise a later top row of 0 would prove nothing.
    QVERIFY(firstShownRow() > 0);
}

void FileListBoxTest::freshReadShowsTheFirstEntry_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("into a subfolder") << "subfolder";
    QTest::newRow("back to the parent") << "parent";
    QTest::newRow("another filter") << "filter";
    QTest::newRow("the same filter again") << "same filter";
    QTest::newRow("another drive") << "drive";
}

void FileListBoxTest::freshReadShowsTheFirstEntry() {
    QFETCH(QString, change);
    auto* filter = m_ui->window()->findChild<QComboBox*>("cbFilter");
    // Every case starts from filter 0, so the "same filter" case can return to it after filter 1.
    filter->setCurrentIndex(0);
    if (change == "parent") {
        // The "parent" case starts inside sub, so that opening "roms" afterwards goes back up.
        openDirectory("sub");
    }
    scrollToEnd();
    if (change == "subfolder") {
        openDirectory("sub");
    } else if (change == "parent") {
        openDirectory("roms");
    } else if (change == "filter") {
        filter->setCurrentIndex(1);
    } else if (change == "drive") {
        m_ui->window()->findChild<QComboBox*>("driveComboBox")->setCurrentIndex(1);
        QCOMPARE(m_ui->launcher().romDirectory(), (m_roms + "/sub").toStdString());
    } else {
        // Scrolls while filter 1 is shown and then returns to filter 0, whose fresh read must
        // start at the top again.
        filter->setCurrentIndex(1);
        scrollToEnd();
        filter->setCurrentIndex(0);
    }
    QVERIFY(m_ui->messages().shown.empty());
    // At least 100 rows keep the list long enough to scroll, so a scroll value of 0 means
    // something.
    QVERIFY(fileList()->model()->rowCount() >= 100);
    QCOMPARE(fileList()->verticalScrollBar()->value(), 0);
    QCOMPARE(firstShownRow(), 0);
}

void FileListBoxTest::failedReadKeepsThePlace() {
    scrollToEnd();
    const int shown = firstShownRow();
    const int selected = m_ui->launcher().files().selected();
    QVERIFY(selected >= shown);
    // Removing the folder after it was listed makes the next read of it fail.
    QVERIFY(QDir(m_roms + "/sub").removeRecursively());
    openDirectory("sub");
    // The failure shows one message, and neither the selection nor the top row moves.
    QCOMPARE(m_ui->messages().shown.size(), std::size_t{1});
    QCOMPARE(m_ui->launcher().files().selected(), selected);
    QCOMPARE(firstShownRow(), shown);
}

void FileListBoxTest::clicksBesideTheSelectionKeepIt_data() {
    QTest::addColumn<QString>("click");
    QTest::newRow("below the last entry") << "below";
    QTest::newRow("double click below the last entry") << "double below";
    QTest::newRow("control click on the selected entry") << "control";
    QTest::newRow("right click below the last entry") << "right below";
}

// With the selected entry kept, LAUNCH starts it and the save stores its index; a cleared
// selection would show "Please select a ROM to launch !!!" and store -1.
void FileListBoxTest::clicksBesideTheSelectionKeepIt() {
    QFETCH(QString, click);
    // With an emulator set, LAUNCH depends only on whether an entry is selected.
    m_ui->launcher().setEmuPath("/opt/emu/vemox");
    openDirectory("few");
    QCOMPARE(fileList()->model()->rowCount(), 3);

    QWidget* viewport = fileList()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      fileList()->visualRect(fileList()->model()->index(1, 0)).center());
    QCOMPARE(m_ui->launcher().files().selected(), 1);
    // Five pixels above the viewport's bottom, which with three entries is empty space; the next
    // line checks that no entry lies there.
    const QPoint below(40, viewport->height() - 5);
    QVERIFY(!fileList()->indexAt(below).isValid());
    if (click == "below") {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    } else if (click == "double below") {
        doubleClick(viewport, below);
    } else if (click == "control") {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                          fileList()->visualRect(fileList()->model()->index(1, 0)).center());
    } else {
        QTest::mouseClick(viewport, Qt::RightButton, {}, below);
    }
    QCOMPARE(m_ui->launcher().files().selected(), 1);
    // Both the launcher's own selection and the view's selection model must still hold row 1.
    QCOMPARE(fileList()->selectionModel()->selectedRows().value(0).row(), 1);

    QTest::mouseClick(m_ui->window()->findChild<QWidget*>("btnLAUNCH"), Qt::LeftButton);
    QVERIFY(m_ui->messages().shown.empty());
    QVERIFY(!m_ui->platform().starts.empty());
    // The ROM's path is the second argument of the start; row 1 is b.sms in the folder a, b, c.
    QCOMPARE(m_ui->platform().starts.back().line.arguments.at(1),
             (m_roms + "/few/b.sms").toStdString());

    // The settings file takes its name from the program path, which the fake platform points into
    // the test's own directory.
    Settings settings(settingsFileName(m_ui->platform().programPath()));
    settings.save(m_ui->launcher());
    QFile saved(QString::fromStdString(settings.fileName()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The kept selection is stored as its index, 1.
    QVERIFY(saved.readAll().contains("Lastrom=1"));
}

QTEST_MAIN(FileListBoxTest)
#include "filelistbox_test.moc"
