// Turning off a font file's standard ligatures: only the "liga" feature loses its lookups, and
// data that is cut short or points outside itself is read no further than it goes.
#include "qt/fontfile.h"

#include <QTest>
#include <QtEndian>

#include <tuple>

namespace vodavav::qt {

namespace {

void put16(QByteArray& data, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray& data, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// A font file of two tables: four bytes of "GDEF", then a substitution table whose feature list
// holds "frac" (lookup 1) and "liga" (lookup 0).
QByteArray twoFeatureFont() {
    QByteArray gsub;
    put32(gsub, 0x00010000);
    put16(gsub, 10); // script list
    put16(gsub, 12); // feature list
    put16(gsub, 38); // lookup list
    put16(gsub, 0);  // no scripts
    put16(gsub, 2);  // the feature list: two records, then the features
    gsub.append("frac");
    put16(gsub, 14);
    gsub.append("liga");
    put16(gsub, 20);
    for (const quint16 lookup : {1, 0}) {
        put16(gsub, 0); // no parameters
        put16(gsub, 1);
        put16(gsub, lookup);
    }
    put16(gsub, 0); // no lookups in the list

    QByteArray font;
    put32(font, 0x00010000);
    put16(font, 2);
    put16(font, 32); // search hints, unread
    put16(font, 1);
    put16(font, 0);
    const quint32 gdefAt = 12 + 2 * 16;
    for (const auto& [tag, offset, length] :
         {std::tuple{"GDEF", gdefAt, 4U}, std::tuple{"GSUB", gdefAt + 4, quint32(gsub.size())}}) {
        font.append(tag);
        put32(font, 0); // checksum, unread
        put32(font, offset);
        put32(font, length);
    }
    font.append("gdef");
    font.append(gsub);
    return font;
}

// Where the "liga" feature's lookup count lies in twoFeatureFont().
constexpr qsizetype kLigaLookupCount = 12 + 2 * 16 + 4 + 32 + 2;
constexpr qsizetype kFracLookupCount = kLigaLookupCount - 6;

quint16 read16(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint16>(data.constData() + at);
}

// Whether b is a, except perhaps for the two bytes at "at".
bool sameExceptAt(const QByteArray& a, const QByteArray& b, qsizetype at) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && i != at && i != at + 1) {
            return false;
        }
    }
    return true;
}

} // namespace

class FontFileTest : public QObject {
    Q_OBJECT

private slots:
    void onlyStandardLigaturesLoseTheirLookups();
    void cutShortDataIsReadNoFurtherThanItGoes();
    void offsetsOutsideTheDataChangeNothing_data();
    void offsetsOutsideTheDataChangeNothing();
};

void FontFileTest::onlyStandardLigaturesLoseTheirLookups() {
    const QByteArray font = twoFeatureFont();
    QCOMPARE(read16(font, kLigaLookupCount), 1);

    const QByteArray patched = withoutStandardLigatures(font);
    QCOMPARE(read16(patched, kLigaLookupCount), 0);
    QCOMPARE(read16(patched, kFracLookupCount), 1);
    QVERIFY(sameExceptAt(font, patched, kLigaLookupCount));
}

// Under the address sanitizer, a read past the end of any of these fails the test.
void FontFileTest::cutShortDataIsReadNoFurtherThanItGoes() {
    const QByteArray font = twoFeatureFont();
    for (qsizetype size = 0; size < font.size(); ++size) {
        const QByteArray cut = font.left(size);
        QVERIFY2(sameExceptAt(cut, withoutStandardLigatures(cut), kLigaLookupCount),
                 qPrintable(QStringLiteral("cut to %1 bytes").arg(size)));
    }
}

void FontFileTest::offsetsOutsideTheDataChangeNothing_data() {
    QTest::addColumn<qsizetype>("at");
    QTest::addColumn<quint16>("high");
    QTest::addColumn<quint16>("low");

    const qsizetype gsubRecord = 12 + 16;
    const qsizetype gsub = 12 + 2 * 16 + 4;
    QTest::newRow("table past the end") << gsubRecord + 8 << quint16(0) << quint16(0x7fff);
    QTest::newRow("table longer than the data") << gsubRecord + 12 << quint16(1) << quint16(0);
    QTest::newRow("feature list past the table") << gsub + 6 << quint16(0x7fff) << quint16(0);
    QTest::newRow("more features than listed") << gsub + 12 << quint16(0x7fff) << quint16(0);
    QTest::newRow("feature past the table") << gsub + 12 + 12 << quint16(0x7fff) << quint16(0);
}

void FontFileTest::offsetsOutsideTheDataChangeNothing() {
    QFETCH(qsizetype, at);
    QFETCH(quint16, high);
    QFETCH(quint16, low);

    QByteArray font = twoFeatureFont();
    qToBigEndian(high, font.data() + at);
    if (low != 0) {
        qToBigEndian(low, font.data() + at + 2);
    }
    QCOMPARE(withoutStandardLigatures(font), font);
}

} // namespace vodavav::qt

QTEST_APPLESS_MAIN(vodavav::qt::FontFileTest)
#include "fontfile_test.moc"
