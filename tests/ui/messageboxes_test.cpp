// The launcher's message boxes: plain modal dialogs with the application title, one OK button,
// nothing to minimise or maximise, and the window's font.
#include "qt/appearance.h"
#include "qt/messageboxes.h"
#include "uitestsupport.h"

#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

using namespace vodavav;
using namespace vodavav::qt;
using namespace vodavav::test;

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void boxesArePlainDialogs_data();
    void boxesArePlainDialogs();
};

// In the "message" row the box must have no icon; in the "error" row it must be Critical. The icon
// is stored as an int so that it compares directly with int(box->icon()) read in the watch.
void MessageBoxesTest::boxesArePlainDialogs_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("message") << false << int(QMessageBox::NoIcon);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
}

void MessageBoxesTest::boxesArePlainDialogs() {
    QFETCH(bool, error);
    QFETCH(int, icon);

    MessageBoxes boxes;
    // What the box showed, read while it was up; it is closed at once, so that a failing check
    // cannot leave it waiting.
    struct Shown {
        Qt::WindowFlags flags;
        // QFontInfo has no default constructor, so the member is seeded from a default QFont and
        // overwritten when the box is recorded.
        QFontInfo font{QFont()};
        qreal ratio = 1.0;
        QString title;
        QString text;
        int icon = -1;
        QList<QMessageBox::StandardButton> buttons;
    };
    std::optional<Shown> shown;
    // The watch is handed the modal widget. Anything that is not a QMessageBox is closed without
    // being recorded, so shown stays empty and QVERIFY(shown) fails rather than the test hanging.
    const ModalWatch watch([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            modal->close();
            return;
        }
        shown = Shown{box->windowFlags(),
                      QFontInfo(box->font()),
                      box->devicePixelRatioF(),
                      box->windowTitle(),
                      box->text(),
                      int(box->icon()),
                      {}};
        // Buttons are added after the struct is built, because standardButton needs the live box
        // to map each button back to its enum.
        for (QAbstractButton* button : box->buttons()) {
            shown->buttons << box->standardButton(button);
        }
        box->close();
    });
    if (error) {
        boxes.error("Please select a ROM to launch !!!");
    } else {
        boxes.message("Please select a ROM to launch !!!");
    }

    QVERIFY(shown);
    // Masking keeps only the window-type bits, so the hint flags checked next do not stop the type
    // from comparing equal to Qt::Dialog.
    QCOMPARE(shown->flags & Qt::WindowType_Mask, Qt::Dialog);
    for (const Qt::WindowType wanted :
         {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowCloseButtonHint}) {
        QVERIFY(shown->flags.testFlag(wanted));
    }
    QVERIFY(!shown->flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!shown->flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The expected font is worked out for the box's own device pixel ratio. Only family and pixel
    // size are compared, not the whole QFont.
    const QFontInfo wanted(windowFont(shown->ratio));
    QCOMPARE(shown->font.family(), wanted.family());
    QCOMPARE(shown->font.pixelSize(), wanted.pixelSize());
    QCOMPARE(shown->title, QStringLiteral("ZARID ERUVO"));
    QCOMPARE(shown->text, QStringLiteral("Please select a ROM to launch !!!"));
    QCOMPARE(shown->icon, icon);
    QCOMPARE(shown->buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

QTEST_MAIN(MessageBoxesTest)
#include "messageboxes_test.moc"
