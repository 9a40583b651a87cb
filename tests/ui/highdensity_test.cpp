// The window on screens of any density. CTest runs this program at device pixel ratios 1, 1.5
// and 2 (QT_SCALE_FACTOR): every caption must be drawn about ratio times as tall and as wide as
// at ratio 1, and still fit its control.
#include "qt/appearance.h"
#include "qt/tvemoxmain.h"
#include "uitestsupport.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <memory>

using namespace vodavav;
using namespace vodavav::qt;
using namespace vodavav::test;

namespace {

// The box, in device pixels, of the pixels that are not the background.
QRect inkBox(const QImage& image, const QColor& background) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) != background) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The text as the window font draws it at ratio 1.
QRect inkAtRatio1(const QString& text) {
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(windowFont(1.0));
        painter.setPen(Qt::white);
        painter.drawText(QPoint(4, 30), text);
    }
    return inkBox(image, Qt::black);
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionScalesWithTheRatio();
    void captionsFit();

private:
    template <typename W = QWidget> W* find(const char* name) const {
        return m_ui->window()->findChild<W*>(QString::fromLatin1(name));
    }

    std::unique_ptr<MainWindowFixture> m_ui;
};

void HighDensityTest::init() {
    useVemoxStyle();
    m_ui = std::make_unique<MainWindowFixture>();
    QVERIFY(m_ui->isValid());
    for (const char* name : {"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms", "zaxxon.sg"}) {
        makeFile(m_ui->path() + "/" + name);
    }
    m_ui->build({.start = m_ui->path()});
    m_ui->showCreated();
}

void HighDensityTest::cleanup() {
    m_ui.reset();
}

void HighDensityTest::captionScalesWithTheRatio() {
    const qreal ratio = m_ui->window()->devicePixelRatioF();
    auto* label = find<QLabel>("lblNumberOfRoms");
    QCOMPARE(label->text(), QStringLiteral("Number of Roms: 4"));

    const QImage shot = label->grab().toImage();
    QCOMPARE(shot.width(), qRound(label->width() * ratio));
    const QRect drawn = inkBox(shot, label->palette().color(QPalette::Window));
    const QRect atRatio1 = inkAtRatio1(label->text());
    qInfo("ratio %.2f: drawn %dx%d, at ratio 1 %dx%d", ratio, drawn.width(), drawn.height(),
          atRatio1.width(), atRatio1.height());
    if (ratio == 1.0) {
        QCOMPARE(drawn.size(), atRatio1.size());
        if (QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
            QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("MS Sans Serif"));
        }
        return;
    }
    // As tall as the ratio makes it, give or take a pixel of rounding or a little of the
    // stand-in's own shape; as wide at most, so that it fits where the text of ratio 1 fits.
    QVERIFY2(drawn.height() >= 0.85 * ratio * atRatio1.height(), "too short");
    QVERIFY2(drawn.height() <= 1.15 * ratio * atRatio1.height() + 1, "too tall");
    QVERIFY2(drawn.width() >= 0.85 * ratio * atRatio1.width(), "too narrow");
    QVERIFY2(drawn.width() <= ratio * atRatio1.width() + 1, "too wide");
}

// Every caption fits its control at this ratio: the font that stands in at other ratios than 1
// must not be wider or taller than the controls allow.
void HighDensityTest::captionsFit() {
    for (const QAbstractButton* b : m_ui->window()->findChildren<QAbstractButton*>()) {
        QVERIFY2(captionWidth(b) <= b->width(), qPrintable(b->text()));
        // Nor is any letter of a check box or radio button cut at the bottom: the button holds a
        // whole line of text.
        if (qobject_cast<const QPushButton*>(b) == nullptr) {
            QVERIFY2(b->fontMetrics().height() <= b->height(), qPrintable(b->text()));
        }
    }
    for (const QGroupBox* g : m_ui->window()->findChildren<QGroupBox*>()) {
        // The caption starts 8 pixels in and must end before the frame's right edge.
        QVERIFY2(8 + g->fontMetrics().horizontalAdvance(g->title()) < g->width(),
                 qPrintable(g->title()));
    }
}

QTEST_MAIN(HighDensityTest)
#include "highdensity_test.moc"
