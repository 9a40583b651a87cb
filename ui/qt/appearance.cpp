#include "appearance.h"

#include "fontfile.h"
#include "qtconvert.h"
#include "vemoxstyle.h"
#include "windowlayout.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include <array>

namespace vodavav::qt {

namespace {

const QString kFamily = QStringLiteral("MS Sans Serif");
const QString kWineFont = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");

// Disabled text must stay readable on the dark blue yet look dimmed.
const QColor kDisabledText{150, 170, 180};

void setForeground(QPalette& p, QPalette::ColorRole role, const QColor& colour) {
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    p.setColor(QPalette::Disabled, role, kDisabledText);
}

// Whether the window font can be had: Wine's copy loaded for this process (fontconfig rejects
// the bitmap-strike file, but Qt loads it), else one the system has. The file is tried first:
// asking the system means loading its whole font list, which costs more than the rest of the
// start-up. Wine's copy has standard ligatures, which Qt applies: "TM" would show as one ™ and
// "..." as one …, so a name would not show as it is on the disk. They are turned off.
bool windowFontAvailable() {
    QFile file(kWineFont);
    if (file.open(QIODevice::ReadOnly)) {
        const int id =
            QFontDatabase::addApplicationFontFromData(withoutStandardLigatures(file.readAll()));
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kFamily)) {
            return true;
        }
    }
    return QFontInfo(QFont(kFamily)).family() == kFamily;
}

// A scalable sans that stands in for the strike, at the pixel size whose letters come closest
// to the strike's without being wider: measured on the window's captions, Liberation Sans
// Narrow at 12 pixels is as tall as the strike and 93 % as wide on average (96 % at most);
// Liberation Sans at 10 pixels is as narrow but only 83 % as tall.
struct StandIn {
    QString family;
    int pixelSize;
};

const StandIn& scalableStandIn() {
    static const StandIn chosen = [] {
        const std::array<StandIn, 3> standIns{{{QStringLiteral("Liberation Sans Narrow"), 12},
                                               {QStringLiteral("Liberation Sans"), 10},
                                               {QStringLiteral("DejaVu Sans Condensed"), 10}}};
        for (const StandIn& standIn : standIns) {
            if (QFontDatabase::hasFamily(standIn.family)) {
                return standIn;
            }
        }
        return StandIn{QString(), 10};
    }();
    return chosen;
}

} // namespace

void useVemoxStyle() {
    QApplication::setStyle(new VemoxStyle);
}

QFont windowFont(qreal devicePixelRatio) {
    static const bool loaded = windowFontAvailable();
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    if (loaded && devicePixelRatio == 1.0) {
        font.setFamilies({kFamily});
        font.setPixelSize(11);
        return font;
    }
    const StandIn& standIn = scalableStandIn();
    if (!standIn.family.isEmpty()) {
        font.setFamilies({standIn.family});
    }
    font.setPixelSize(standIn.pixelSize);
    return font;
}

QPalette windowPalette(const QPalette& base) {
    QPalette p = base;
    p.setColor(QPalette::Window, qcolour(kWindowColour));
    // The etched lines of the group boxes.
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    setForeground(p, QPalette::WindowText, Qt::white);
    return p;
}

QPalette listPalette(const QPalette& base) {
    QPalette p = base;
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window}) {
        p.setColor(role, qcolour(kListColour));
    }
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        setForeground(p, role, Qt::white);
    }
    return p;
}

QPalette plainListPalette(const QPalette& base) {
    QPalette p = base;
    p.setColor(QPalette::Button, base.color(QPalette::Base));
    return p;
}

} // namespace vodavav::qt
