// The main window's drop-down lists as they are drawn: the drive list and the filter list flat in
// the lists' colour with white text, closed and dropped; the small lists in the group boxes in
// the platform's colours; every list dropping below its control.
#include "qt/appearance.h"
#include "qt/tvemoxmain.h"
#include "uitestsupport.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <memory>

using namespace vodavav;
using namespace vodavav::qt;
using namespace vodavav::test;

namespace {

const QColor kList(0, 105, 155);

bool isWhitish(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

bool isDarkish(QRgb pixel) {
    return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

int countPixels(const QImage& image, const QRect& area, bool (*matches)(QRgb)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += matches(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class DropListsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileBrowserListsAreFlat_data();
    void fileBrowserListsAreFlat();
    void droppedListsKeepTheirColours_data();
    void droppedListsKeepTheirColours();
    void smallListsKeepThePlatformColours();

private:
    QComboBox* list(const QString& name) const {
        return m_ui->window()->findChild<QComboBox*>(name);
    }
    // Drops the list, hands its view to check, and closes it again.
    void whileDropped(QComboBox* combo, const std::function<void(QAbstractItemView*)>& check);

    std::unique_ptr<MainWindowFixture> m_ui;
};

void DropListsTest::init() {
    useVemoxStyle();
    m_ui = std::make_unique<MainWindowFixture>();
    QVERIFY(m_ui->isValid());
    const std::string dir = m_ui->path().toStdString();
    m_ui->build({.start = m_ui->path(), .drives = {{"/", "/"}, {dir, dir}}});
    m_ui->showCreated();
}

void DropListsTest::cleanup() {
    m_ui.reset();
}

void DropListsTest::whileDropped(QComboBox* combo,
                                 const std::function<void(QAbstractItemView*)>& check) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    check(view);
    combo->hidePopup();
}

void DropListsTest::fileBrowserListsAreFlat_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("drive list") << "driveComboBox";
    QTest::newRow("filter list") << "cbFilter";
}

// No raised button, no gradient, no frame: the field's left column and its top and bottom rows
// are the list's colour from end to end; the text and the drop button are white.
void DropListsTest::fileBrowserListsAreFlat() {
    QFETCH(QString, name);
    QComboBox* combo = list(name);
    const QImage shot = combo->grab().toImage();
    const QRect field(0, 0, combo->width() - 17, combo->height());
    for (int y = field.top(); y <= field.bottom(); ++y) {
        QCOMPARE(QColor(shot.pixel(0, y)), kList);
        QCOMPARE(QColor(shot.pixel(2, y)), kList);
    }
    for (int x = field.left(); x <= field.right(); ++x) {
        QCOMPARE(QColor(shot.pixel(x, 0)), kList);
        QCOMPARE(QColor(shot.pixel(x, field.bottom())), kList);
    }
    QVERIFY2(countPixels(shot, field, isWhitish) > 5, "no white text");
    const QRect button(combo->width() - 16, 1, 15, combo->height() - 2);
    QVERIFY2(countPixels(shot, button, isWhitish) > 20, "no drop button");
}

void DropListsTest::droppedListsKeepTheirColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("light");
    QTest::newRow("drive list") << "driveComboBox" << false;
    QTest::newRow("filter list") << "cbFilter" << false;
    QTest::newRow("resolutions") << "cbResMode" << true;
    QTest::newRow("comm port") << "cbCommPort" << true;
}

// Dropped below the control, not laid over it, in the control's own colours.
void DropListsTest::droppedListsKeepTheirColours() {
    QFETCH(QString, name);
    QFETCH(bool, light);
    QComboBox* combo = list(name);
    combo->setEnabled(true);
    whileDropped(combo, [&](QAbstractItemView* view) {
        const QRect control(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        const QRect dropped(view->window()->mapToGlobal(QPoint(0, 0)), view->window()->size());
        QVERIFY2(dropped.top() >= control.bottom(), "the list covers its control");
        QVERIFY(dropped.left() <= control.left() + 1);

        const QImage shot = view->viewport()->grab().toImage();
        // An entry other than the current one, which is drawn selected.
        const int row = combo->currentIndex() == combo->count() - 1 ? 0 : combo->count() - 1;
        const QRect entry = view->visualRect(view->model()->index(row, 0));
        QVERIFY(!entry.isEmpty());
        const QColor background(shot.pixel(entry.right() - 2, entry.center().y()));
        if (light) {
            QCOMPARE(background, QApplication::palette().color(QPalette::Base));
            QVERIFY2(countPixels(shot, entry, isDarkish) > 3, "no black text");
        } else {
            QCOMPARE(background, kList);
            QVERIFY2(countPixels(shot, entry, isWhitish) > 3, "no white text");
        }
    });
}

void DropListsTest::smallListsKeepThePlatformColours() {
    for (const char* name : {"cbResMode", "cbSNESPort", "cbJoySensitivity", "cbCommPort"}) {
        QComboBox* combo = list(QString::fromLatin1(name));
        combo->setEnabled(true);
        QVERIFY2(combo->hasFrame(), name);
        const QImage shot = combo->grab().toImage();
        const QColor inside(shot.pixel(3, combo->height() / 2));
        QVERIFY2(inside.lightness() > 200, name);
        QVERIFY2(countPixels(shot, QRect(2, 2, 12, combo->height() - 4), isDarkish) > 3, name);
    }
}

QTEST_MAIN(DropListsTest)
#include "droplists_test.moc"
