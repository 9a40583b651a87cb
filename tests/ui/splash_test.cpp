/*
 * Tests the splash window and the pictures that it and the launcher show. Each window test builds
 * a TfrmSplash and goes through stillOpenAfter, which queues a probe to run once the modal window
 * is up, records whether the window survived it and rejects it if it did. Placement is checked on
 * the static centredPosition against a table of screens, with no window shown. The picture tests
 * render named drawings through picture() at several ratios and check their sizes, hard alpha
 * edges and nearest-neighbour enlargement. They also check that the baked resources equal what
 * drawPicture makes from the SVG sources now.
 */
#include "drawings.h"
#include "drawpicture.h"
#include "qt/pictures.h"
#include "qt/qtconvert.h"
#include "qt/tfrmsplash.h"
#include "windowlayout.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSvgRenderer>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace vodavav;
using namespace vodavav::qt;

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Shows the window modally, runs `whileShown` once it is up and tells whether the window was
// still open afterwards (then closes it, so a window that ignores the action cannot hang the test).
bool stillOpenAfter(TfrmSplash& splash, const std::function<void()>& whileShown) {
    bool open = false;
    // The call is queued, so it runs from the event loop that showModal enters, with the window
    // already up, and not before showModal starts.
    QMetaObject::invokeMethod(
        &splash,
        [&] {
            whileShown();
            open = splash.isVisible();
            if (open) {
                splash.reject();
            }
        },
        Qt::QueuedConnection);
    splash.showModal();
    return open;
}

QLabel* image1(TfrmSplash& splash) {
    // Looks the label up by object name. It returns null if there is none, which is why callers
    // check it with QVERIFY.
    return splash.findChild<QLabel*>(QStringLiteral("Image1"));
}

QImage pixels(QStringView name, QSize size, qreal dpr) {
    // Converting to ARGB32 lets qAlpha read every pixel the same way. It also gives two renderings
    // the same format, so they can be compared with ==.
    return picture(name, size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    void windowShape();
    void placement_data();
    void placement();
    void keys_data();
    void keys();
    void mouse_data();
    void mouse();
    void closeRequestCloses();
    void laterShowsKeepTheFirstPlace();
    void pictures_data();
    void pictures();
    void picturesCutByTheirControls();
    void buttonWordsStandApart_data();
    void buttonWordsStandApart();
    void bakedPicturesAreTheDrawings();
    void unknownPicture();
};

void SplashTest::windowShape() {
    TfrmSplash splash;
    QCOMPARE(splash.objectName(), qtext(kSplashWindowName));
    QCOMPARE(splash.windowTitle(), qtext(kSplashCaption));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!splash.isVisible());

    QLabel* image = image1(splash);
    QVERIFY(image);
    QCOMPARE(image->geometry(), qrect(kImage1Bounds));
    QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);

    QRect shownGeometry;
    QRect shownFrame;
    QSizeF shownPicture;
    bool modal = false;
    // The modal state is read inside the probe, because activeModalWidget can only be the splash
    // while showModal is running.
    stillOpenAfter(splash, [&] {
        shownPicture = image->pixmap().deviceIndependentSize();
        shownGeometry = splash.geometry();
        shownFrame = splash.frameGeometry();
        modal = QApplication::activeModalWidget() == &splash;
    });
    QCOMPARE(shownPicture, QSizeF(qsize(kSplashDrawing.size)));
    QCOMPARE(shownGeometry.size(), qsize(kSplashClientSize));
    // A frame equal to the client geometry means no border is drawn, as the frameless flag asks.
    QCOMPARE(shownFrame, shownGeometry);
    QVERIFY(modal);
}

void SplashTest::placement_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    // The rows imply a 288 by 344 client area. Expected points are the screen's top-left plus half
    // of what is left over, rounded down: (1024 - 288) / 2 = 368 and (768 - 344) / 2 = 212.
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QPoint(368, 212);
    // (801 - 288) / 2 = 256.5 becomes 256, and (601 - 344) / 2 = 128.5 becomes 128.
    QTest::newRow("odd leftover rounds down") << QRect(0, 0, 801, 601) << QPoint(256, 128);
    // When the screen is smaller than the window, the leftover is negative and the position falls
    // back to the screen's own top-left.
    QTest::newRow("screen smaller both ways") << QRect(0, 0, 200, 200) << QPoint(0, 0);
    QTest::newRow("exactly the window")
        << QRect(QPoint(0, 0), qsize(kSplashClientSize)) << QPoint(0, 0);
    QTest::newRow("only too low") << QRect(0, 0, 1024, 300) << QPoint(368, 0);
    // Offsets are added to the screen's origin: 1920 + (1280 - 288) / 2 = 2416, and (1024 - 344) /
    // 2 = 340.
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QPoint(2416, 340);
    QTest::newRow("second screen, too small") << QRect(1920, 100, 200, 200) << QPoint(1920, 100);
}

void SplashTest::placement() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(TfrmSplash::centredPosition(screen, qsize(kSplashClientSize)), expected);
}

void SplashTest::keys_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");
    const Qt::KeyboardModifiers none;
    QTest::newRow("Space") << Qt::Key_Space << none << " " << true;
    QTest::newRow("Enter") << Qt::Key_Return << none << "\r" << true;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "\r" << true;
    QTest::newRow("Escape") << Qt::Key_Escape << none << "\x1b" << true;
    // Escape must close the window by its key code alone, even when the event carries no text.
    QTest::newRow("Escape sent without text") << Qt::Key_Escape << none << "" << true;
    QTest::newRow("Shift+Space") << Qt::Key_Space << Qt::KeyboardModifiers(Qt::ShiftModifier) << " "
                                 << true;
    QTest::newRow("letter") << Qt::Key_A << none << "a" << false;
    QTest::newRow("capital letter")
        << Qt::Key_A << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A" << false;
    QTest::newRow("Tab") << Qt::Key_Tab << none << "\t" << false;
    QTest::newRow("Backspace") << Qt::Key_Backspace << none << "\b" << false;
    QTest::newRow("F1") << Qt::Key_F1 << none << "" << false;
}

void SplashTest::keys() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, closes);

    TfrmSplash splash;
    bool consumed = false;
    // Both a press and a release are sent, as a real keystroke would send them. The result
    // therefore holds whichever of the two the window acts on.
    const bool open = stillOpenAfter(splash, [&] {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&splash, &press);
        // Whether the press was accepted is read straight after it is delivered. A key that closes
        // the window must also be accepted by it.
        consumed = press.isAccepted();
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&splash, &release);
    });
    QCOMPARE(open, !closes);
    // For keys that leave the window open, only its staying open is checked.
    if (closes) {
        QVERIFY(consumed);
    }
}

void SplashTest::mouse_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("closes");
    // Points are in Image1's own coordinates. (287, 343) is the last pixel of the 288 by 344 area.
    QTest::newRow("left click") << Qt::LeftButton << QPoint(140, 170) << QPoint(140, 170) << true;
    QTest::newRow("left click in a corner")
        << Qt::LeftButton << QPoint(287, 343) << QPoint(287, 343) << true;
    QTest::newRow("let go elsewhere on it")
        << Qt::LeftButton << QPoint(10, 10) << QPoint(200, 300) << true;
    QTest::newRow("right click") << Qt::RightButton << QPoint(140, 170) << QPoint(140, 170)
                                 << false;
    // A release at x = -20 lies outside the label, so pressing and dragging off does not close the
    // window. A release elsewhere on the label still does.
    QTest::newRow("let go outside")
        << Qt::LeftButton << QPoint(140, 170) << QPoint(-20, 170) << false;
}

void SplashTest::mouse() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, closes);

    TfrmSplash splash;
    QLabel* image = image1(splash);
    QVERIFY(image);
    const bool open = stillOpenAfter(splash, [&] {
        QTest::mousePress(image, button, {}, pressAt);
        QTest::mouseRelease(image, button, {}, releaseAt);
    });
    QCOMPARE(open, !closes);
}

void SplashTest::closeRequestCloses() {
    TfrmSplash splash;
    // This is a close request coming through the platform window, not a call to the dialog's
    // reject.
    QVERIFY(!stillOpenAfter(splash, [&] { splash.windowHandle()->close(); }));
}

void SplashTest::laterShowsKeepTheFirstPlace() {
    TfrmSplash splash;
    // The expected place is computed for the primary screen, where the splash is expected to
    // appear.
    const QPoint first =
        TfrmSplash::centredPosition(QGuiApplication::primaryScreen()->geometry(), splash.size());

    QList<QPoint> placedBeforeShow;
    // The hook runs while the window is still hidden. It records where the window stands at that
    // moment, to show that placing happens before showing.
    splash.setBeforeShow([&](QWidget* window) {
        QCOMPARE(window, &splash);
        QVERIFY(!window->isVisible());
        placedBeforeShow.append(window->pos());
    });
    QList<QPoint> shownAt;
    const auto close = [&] {
        shownAt.append(splash.pos());
        QTest::keyClick(&splash, Qt::Key_Escape);
    };

    QVERIFY(!stillOpenAfter(splash, close));
    // Moving the window between shows must not change where later shows put it, so all three shows
    // expect the first position.
    splash.move(first + QPoint(40, 30));
    QVERIFY(!stillOpenAfter(splash, close));
    QVERIFY(!stillOpenAfter(splash, close));

    QCOMPARE(shownAt, QList<QPoint>({first, first, first}));
    // Equal lists mean that the window already stood in its final place when the hook ran, on
    // every show.
    QCOMPARE(placedBeforeShow, shownAt);
}

void SplashTest::pictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const Drawing& drawing : {kLogoDrawing, kLaunchDrawing, kExitDrawing, kSplashDrawing}) {
        QTest::newRow(drawing.name.data()) << qtext(drawing.name) << qsize(drawing.size);
    }
    QTest::newRow("icon") << qtext(kIconName) << QSize(64, 64);
    QTest::newRow("smallest icon")
        << qtext(kIconName) << QSize(kIconSides.front(), kIconSides.front());
}

void SplashTest::pictures() {
    QFETCH(QString, name);
    QFETCH(QSize, size);

    // Fractional ratios round the pixel size: a 30-wide picture at 1.25 becomes qRound(37.5) = 38
    // pixels, which is 30.4 logical pixels. That stays within 1 of 30.
    for (const qreal dpr : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) {
        const QPixmap pixmap = picture(name, size, dpr);
        QVERIFY(!pixmap.isNull());
        QCOMPARE(pixmap.size(), size * dpr);
        // Exact at whole ratios; between them the pixels round to the nearest whole number.
        const QSizeF logical = pixmap.deviceIndependentSize();
        QVERIFY(qAbs(logical.width() - size.width()) < 1 &&
                qAbs(logical.height() - size.height()) < 1);
        if (dpr == std::round(dpr)) {
            QCOMPARE(logical, QSizeF(size));
        }
    }

    // Whole-pixel drawing: no pixel is a blend of a shape's edge with what lies beside it, and
    // the sharper renderings are the plain one with every pixel enlarged.
    const QImage plain = pixels(name, size, 1.0);
    // Counting opaque pixels makes an entirely transparent picture fail too.
    int painted = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const int alpha = qAlpha(plain.pixel(x, y));
            QVERIFY2(alpha == 0 || alpha == 255,
                     qPrintable(QStringLiteral("blended pixel %1, %2").arg(x).arg(y)));
            painted += alpha == 255;
        }
    }
    QVERIFY(painted > 0);
    for (const int scale : {2, 3}) {
        // FastTransformation scales by nearest neighbour, so each plain pixel becomes a block of
        // scale by scale pixels.
        const QImage enlarged =
            plain.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QImage sharp = pixels(name, size, scale);
        // This makes the sharp image carry ratio 1, like enlarged, which is scaled from the
        // ratio-1 plain image.
        sharp.setDevicePixelRatio(1.0);
        QCOMPARE(sharp, enlarged);
    }
}

void SplashTest::buttonWordsStandApart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("letters");
    QTest::newRow("LAUNCH") << qtext(kLaunchDrawing.name) << qsize(kLaunchDrawing.size) << 6;
    QTest::newRow("EXIT") << qtext(kExitDrawing.name) << qsize(kExitDrawing.size) << 4;
}

// The words on the pictures that act as buttons read letter by letter: each white letter is one
// piece, and between two letters a column of the button's face colour separates them, shadow
// included (a shadow as wide as a stroke closed the gaps and filled the hollows).
void SplashTest::buttonWordsStandApart() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, letters);
    const QImage image = pixels(name, size, 1.0);
    const auto white = [&](int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); };

    // The white pieces, each as its columns and rows.
    std::vector<QRect> pieces;
    // One flag per pixel, indexed as y * width + x.
    std::vector<bool> seen(std::size_t(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!white(x, y) || seen[std::size_t(y * image.width() + x)]) {
                continue;
            }
            QRect piece;
            // A flood fill with an explicit stack. It covers all eight neighbours, so white pixels
            // that touch only at a corner still join one piece.
            std::vector<QPoint> open{{x, y}};
            seen[std::size_t(y * image.width() + x)] = true;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                // The piece starts as a null QRect. Uniting it with each 1 by 1 rectangle grows it
                // to the bounding box of the piece.
                piece |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (image.rect().contains(q) && white(q.x(), q.y()) &&
                            !seen[std::size_t(q.y() * image.width() + q.x())]) {
                            seen[std::size_t(q.y() * image.width() + q.x())] = true;
                            open.push_back(q);
                        }
                    }
                }
            }
            pieces.push_back(piece);
        }
    }
    // A count other than the expected number of letters means that letters have merged into one
    // piece or a letter has split.
    QCOMPARE(int(pieces.size()), letters);
    // Sorting by left edge makes neighbours in the vector neighbouring letters.
    std::sort(pieces.begin(), pieces.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });

    // The face colour is sampled at the picture's horizontal middle on row 4.
    const QRgb face = image.pixel(size.width() / 2, 4);
    QRect word;
    for (const QRect& piece : pieces) {
        word |= piece;
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        bool separated = false;
        // Only the columns strictly between two letters are tried. If the pieces overlap
        // horizontally, no column is tried and the pair counts as touching.
        for (int x = pieces[i - 1].right() + 1; x < pieces[i].left() && !separated; ++x) {
            separated = true;
            // The scan runs one row past the word's bottom, so a shadow directly under the letters
            // also has to leave the gap clear.
            for (int y = word.top(); y <= word.bottom() + 1; ++y) {
                separated = separated && image.pixel(x, y) == face;
            }
        }
        QVERIFY2(separated,
                 qPrintable(QStringLiteral("letters %1 and %2 touch").arg(i).arg(i + 1)));
    }
}

void SplashTest::picturesCutByTheirControls() {
    // The logo's control shows only its top rows: the rest must hold nothing.
    const QImage logo = pixels(qtext(kLogoDrawing.name), qsize(kLogoDrawing.size), 1.0);
    // Rows from the control's height down lie outside what the control shows, so each of them must
    // be fully transparent.
    for (int y = mainWindowControl("imgAbout").bounds.height; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            QCOMPARE(qAlpha(logo.pixel(x, y)), 0);
        }
    }
    // The splash fills its borderless window: nothing behind it may show through.
    const QImage splash = pixels(qtext(kSplashDrawing.name), qsize(kSplashDrawing.size), 1.0);
    // Only the client area is checked. Every pixel in it must be fully opaque.
    for (int y = 0; y < kSplashClientSize.height; ++y) {
        for (int x = 0; x < kSplashClientSize.width; ++x) {
            QCOMPARE(qAlpha(splash.pixel(x, y)), 255);
        }
    }
    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
}

void SplashTest::bakedPicturesAreTheDrawings() {
    // What the build drew must be what the drawings draw now, pixel for pixel, at every size
    // and ratio the windows show: a stale or wrongly sized file would show another picture.
    // A screen of another whole ratio gets the plain picture enlarged: that must be the
    // drawing too.
    std::vector<BakedPicture> shownPictures = bakedPictures();
    for (const Drawing& drawing : {kLogoDrawing, kLaunchDrawing, kExitDrawing, kSplashDrawing}) {
        shownPictures.push_back({drawing.name, drawing.size, 3});
    }
    for (const BakedPicture& shownPicture : shownPictures) {
        const QString what = QString::fromStdString(
            bakedFileName(shownPicture.name, shownPicture.size, shownPicture.ratio));
        const QSize size = qsize(shownPicture.size);
        const QImage shown = pixels(qtext(shownPicture.name), size, shownPicture.ratio);
        if (shownPicture.ratio != 3) {
            QVERIFY2(QFile::exists(QStringLiteral(":/baked/") + what), qPrintable(what));
        }
        QSvgRenderer renderer(
            QStringLiteral(VODAVAV_DRAWINGS_DIR "/%1.svg").arg(qtext(shownPicture.name)));
        QVERIFY2(renderer.isValid(), qPrintable(what));
        const QImage drawn = drawPicture(renderer, size, shownPicture.ratio);
        QCOMPARE(shown.devicePixelRatio(), qreal(shownPicture.ratio));
        // The drawing is converted to the shown image's format, so that only the pixels can make
        // the comparison fail.
        QVERIFY2(shown == drawn.convertToFormat(shown.format()), qPrintable(what));
    }
    const QIcon icon = programIcon();
    // The program icon must give a pixmap of exactly the requested size for every side in
    // kIconSides.
    for (const int side : kIconSides) {
        QCOMPARE(icon.pixmap(QSize(side, side), 1.0).size(), QSize(side, side));
    }
}

void SplashTest::unknownPicture() {
    // An unknown name, a zero width and a zero ratio must each give a null pixmap.
    QVERIFY(picture(u"nothing", QSize(10, 10), 1.0).isNull());
    QVERIFY(picture(u"logo", QSize(0, 10), 1.0).isNull());
    QVERIFY(picture(u"logo", QSize(10, 10), 0.0).isNull());
}

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
