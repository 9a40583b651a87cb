// The window's looks: what the style draws in its own way must look as Fusion's drawing would,
// state for state and colour for colour, whatever was drawn before; and the window font must lay
// out names in any script, letter for letter.
#include "qt/appearance.h"
#include "qt/vemoxstyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vodavav::qt {

namespace {

constexpr QSize kCanvas(20, 18);
const QRect kIndicator(3, 2, 13, 13);

QImage canvas(const QColor& background) {
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// The largest difference of any colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// The glyphs the window font lays the text out with, on one line.
QList<quint32> windowFontGlyphs(const QString& text) {
    QTextLayout layout(text, windowFont(1.0));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        glyphs += run.glyphIndexes();
    }
    return glyphs;
}

} // namespace

class StyleTest : public QObject {
    Q_OBJECT

private slots:
    void indicatorsLookAsFusionDrawsThem_data();
    void indicatorsLookAsFusionDrawsThem();
    void groupBoxFrameIsTwoOffsetOutlines();
    void focusIsADottedRectangle_data();
    void focusIsADottedRectangle();
    void focusedTrackBarIsMarked();
    void windowFontJoinsArabicLetters();
    void windowFontDrawsEveryLetter_data();
    void windowFontDrawsEveryLetter();

private:
    VemoxStyle m_style;
    std::unique_ptr<QStyle> m_fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
};

void StyleTest::indicatorsLookAsFusionDrawsThem_data() {
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("windowColours");

    const QStyle::State enabled = QStyle::State_Enabled | QStyle::State_Active;
    const struct {
        const char* name;
        QStyle::State state;
    } states[] = {
        {"off", enabled | QStyle::State_Off},
        {"on", enabled | QStyle::State_On},
        {"off, disabled", QStyle::State_Active | QStyle::State_Off},
        {"on, disabled", QStyle::State_Active | QStyle::State_On},
        {"on, pressed", enabled | QStyle::State_On | QStyle::State_Sunken},
        {"partly", enabled | QStyle::State_NoChange},
    };
    // Every look twice, in turn with the others, so that a copy kept from an earlier look
    // would show where it does not belong.
    for (int round = 0; round < 2; ++round) {
        for (const bool windowColours : {false, true}) {
            for (const auto& [name, state] : states) {
                for (const auto& [element, kind] :
                     {std::pair{QStyle::PE_IndicatorCheckBox, "check box"},
                      std::pair{QStyle::PE_IndicatorRadioButton, "radio button"}}) {
                    QTest::addRow("%s %s, %s colours, round %d", kind, name,
                                  windowColours ? "window" : "default", round + 1)
                        << int(element) << int(state) << windowColours;
                }
            }
        }
    }
}

void StyleTest::indicatorsLookAsFusionDrawsThem() {
    QFETCH(int, element);
    QFETCH(int, state);
    QFETCH(bool, windowColours);

    QStyleOptionButton option;
    option.rect = kIndicator;
    option.state = QStyle::State(state);
    option.palette =
        windowColours ? windowPalette(QApplication::palette()) : QApplication::palette();
    const QColor background = option.palette.color(QPalette::Window);

    QImage ours = canvas(background);
    QImage fusions = canvas(background);
    {
        QPainter painter(&ours);
        m_style.drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter);
    }
    {
        QPainter painter(&fusions);
        m_fusion->drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter);
    }
    // A copy of a drawing made on a clear picture may round an antialiased edge one level
    // apart from drawing in place; anything more is another look.
    QVERIFY(largestDifference(ours, fusions) <= 1);
    QVERIFY(ours != canvas(background));
}

void StyleTest::groupBoxFrameIsTwoOffsetOutlines() {
    QStyleOptionGroupBox box;
    box.rect = QRect(0, 0, 60, 40);
    box.state = QStyle::State_Enabled;
    box.palette = windowPalette(QApplication::palette());
    box.fontMetrics = QFontMetrics(QApplication::font());
    box.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QColor window = box.palette.color(QPalette::Window);

    QImage drawn(box.rect.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(window);
    {
        QPainter painter(&drawn);
        m_style.drawComplexControl(QStyle::CC_GroupBox, &box, &painter);
    }

    // The etched frame: a light outline one pixel in and down from a dark one, both from the
    // middle of the caption's line to the bottom, one pixel short of the right edge.
    const int top = box.fontMetrics.height() / 2 - 1;
    QImage expected(box.rect.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(window);
    {
        QPainter painter(&expected);
        painter.setPen(box.palette.color(QPalette::Light));
        painter.drawRect(1, top + 1, box.rect.width() - 2, box.rect.height() - top - 2);
        painter.setPen(box.palette.color(QPalette::Dark));
        painter.drawRect(0, top, box.rect.width() - 2, box.rect.height() - top - 2);
    }
    QCOMPARE(drawn, expected);
}

void StyleTest::focusIsADottedRectangle_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("asFocusBackground");
    QTest::addColumn<QColor>("dots");
    QTest::newRow("on the window") << QColor(0, 79, 117) << false << QColor(Qt::white);
    QTest::newRow("on a list entry") << QColor(0, 105, 155) << true << QColor(Qt::white);
    QTest::newRow("on a light button") << QColor(239, 239, 239) << false << QColor(Qt::black);
}

// The platform's mark around the focused caption: one pixel on, one off, all around, in the
// colour that stands out from what it surrounds.
void StyleTest::focusIsADottedRectangle() {
    QFETCH(QColor, background);
    QFETCH(bool, asFocusBackground);
    QFETCH(QColor, dots);

    QStyleOptionFocusRect focus;
    focus.rect = QRect(2, 3, 15, 11);
    focus.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    focus.palette = QApplication::palette();
    if (asFocusBackground) {
        focus.backgroundColor = background;
    } else {
        focus.palette.setColor(QPalette::Window, background);
    }
    QImage drawn = canvas(background);
    {
        QPainter painter(&drawn);
        m_style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter);
    }
    const QRect r = focus.rect;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const bool onEdge = r.contains(x, y) && (x == r.left() || x == r.right() ||
                                                     y == r.top() || y == r.bottom());
            const bool dot = onEdge && (x - r.left() + y - r.top()) % 2 == 0;
            QCOMPARE(QColor(drawn.pixel(x, y)), dot ? dots : background);
        }
    }
}

// A track bar shows its focus too, whether it came by the keyboard or by the mouse: the dotted
// rectangle around the whole control.
void StyleTest::focusedTrackBarIsMarked() {
    QStyleOptionSlider slider;
    slider.rect = QRect(0, 0, 60, 20);
    slider.orientation = Qt::Horizontal;
    slider.minimum = 0;
    slider.maximum = 8;
    slider.tickInterval = 1;
    slider.tickPosition = QSlider::TicksBelow;
    slider.subControls =
        QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    slider.palette = windowPalette(QApplication::palette());
    const QColor window = slider.palette.color(QPalette::Window);
    for (const bool focused : {false, true}) {
        slider.state =
            QStyle::State_Enabled | (focused ? QStyle::State_HasFocus : QStyle::State_None);
        QImage drawn(slider.rect.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(window);
        {
            QPainter painter(&drawn);
            m_style.drawComplexControl(QStyle::CC_Slider, &slider, &painter);
        }
        // Dots of the top, right and left edges, away from the handle, the groove and the ticks,
        // and the gap after one of them.
        for (const QPoint dot : {QPoint(30, 0), QPoint(59, 2), QPoint(0, 18)}) {
            QCOMPARE(QColor(drawn.pixel(dot)), focused ? QColor(Qt::white) : window);
        }
        QCOMPARE(QColor(drawn.pixel(31, 0)), window);
    }
}

// The lists show names from the disk, which may be in any script, in the window font: it must
// lay them out with shaping, so that Arabic letters take their joined forms.
void StyleTest::windowFontJoinsArabicLetters() {
    if (QFontDatabase::families(QFontDatabase::Arabic).isEmpty()) {
        QSKIP("No font on this system has Arabic letters");
    }
    // Two letters beh: joined, the first takes its initial form and the second its final one.
    const QList<quint32> glyphs = windowFontGlyphs(QStringLiteral(u"\u0628\u0628"));
    QCOMPARE(glyphs.size(), 2);
    QVERIFY2(glyphs[0] != glyphs[1], "both letters drawn in one form: not joined");
}

void StyleTest::windowFontDrawsEveryLetter_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("TM") << QStringLiteral("BATMAN (USA).sms");
    QTest::newRow("TM first") << QStringLiteral("TMNT - Turtles.gg");
    QTest::newRow("three dots") << QStringLiteral("Wait... Again.sms");
    QTest::newRow("a half") << QStringLiteral("Disk 1/2.sc");
}

// Wine's "MS Sans Serif" has ligatures for "TM", "..." and fractions; names must still show
// letter for letter as they are on the disk.
void StyleTest::windowFontDrawsEveryLetter() {
    QFETCH(QString, name);
    if (QFontInfo(windowFont(1.0)).family() != QStringLiteral("MS Sans Serif")) {
        QSKIP("Wine's MS Sans Serif (package fonts-wine) is not installed");
    }
    QCOMPARE(windowFontGlyphs(name).size(), name.size());
}

} // namespace vodavav::qt

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vodavav::qt::StyleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "style_test.moc"
