#include "vemoxstyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>

#include <array>

namespace vodavav::qt {

namespace {

constexpr int kIndicatorSize = 13;
constexpr int kLabelSpacing = 4;
constexpr int kCaptionLeft = 8;
constexpr int kDropButtonWidth = 16;

// The one-pixel edge of a rectangle as four filled strips: what a drawn outline gives, without
// stepping along the lines pixel by pixel.
void drawOutline(QPainter* painter, const QRect& r, const QColor& colour) {
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
    painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
}

} // namespace

VemoxStyle::VemoxStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int VemoxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kIndicatorSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return kLabelSpacing;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int VemoxStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    // A list that drops down below the control, as on the platform the launcher was drawn for,
    // not a menu laid over it with the current entry under the pointer.
    if (hint == SH_ComboBox_Popup) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void VemoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        drawFocusRect(*option, painter);
        return;
    }
    if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) &&
        !option->rect.isEmpty()) {
        drawIndicator(element, *option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// The window has some thirty check boxes and radio buttons in a handful of looks; each look is
// drawn once, with Fusion's antialiased paths, and copied wherever it is needed after that. A
// look is the element, its state, its size and every colour it may be drawn with (widgets with
// equal colours often hold palettes of their own).
void VemoxStyle::drawIndicator(PrimitiveElement element, const QStyleOption& option,
                               QPainter* painter, const QWidget* widget) const {
    const qreal ratio = painter->device()->devicePixelRatio();
    constexpr int kFields = 5;
    std::array<quint32, kFields + QPalette::NColorRoles> look{
        quint32(element), quint32(option.state), quint32(option.rect.width()),
        quint32(option.rect.height()), quint32(qRound(ratio * 100))};
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        look[kFields + role] = option.palette.color(QPalette::ColorRole(role)).rgba();
    }
    const QString key =
        QStringLiteral("vodavav-indicator-") +
        QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(look.data()),
                                                    qsizetype(look.size() * sizeof(quint32)))
                                .toBase64());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap((QSizeF(option.rect.size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter onPicture(&picture);
        onPicture.translate(-option.rect.topLeft());
        QProxyStyle::drawPrimitive(element, &option, &onPicture, widget);
        onPicture.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(option.rect.topLeft(), picture);
}

void VemoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        control == CC_GroupBox && box != nullptr && !(box->subControls & SC_GroupBoxCheckBox)) {
        drawGroupBox(*box, painter);
        return;
    }
    if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        control == CC_ComboBox && box != nullptr && !box->frame && !box->editable) {
        drawFlatComboBox(*box, painter, widget);
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_Slider && slider != nullptr && (slider->subControls & SC_SliderTickmarks) &&
        slider->tickPosition != QSlider::NoTicks && slider->orientation == Qt::Horizontal) {
        QStyleOptionSlider rest = *slider;
        rest.subControls &= ~SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        drawSliderTicks(*slider, painter, widget);
        if (slider->state & State_HasFocus) {
            // The platform marks a focused track bar with the dotted rectangle around it all.
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*slider);
            drawFocusRect(focus, painter);
        }
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// A field of the list's colour with nothing raised or shaded, and the drop button at its right:
// a white arrow inside a thin white outline on the same colour, darker while held down.
void VemoxStyle::drawFlatComboBox(const QStyleOptionComboBox& box, QPainter* painter,
                                  const QWidget* widget) const {
    const QColor field = box.palette.color(QPalette::Base);
    const QColor ink = box.palette.color(QPalette::Text);
    const QRect r = box.rect;
    painter->fillRect(r, field);
    const QRect button(r.right() - kDropButtonWidth, r.top() + 1, kDropButtonWidth, r.height() - 2);
    if (box.activeSubControls & SC_ComboBoxArrow && box.state & State_Sunken) {
        painter->fillRect(button, field.darker(130));
    }
    drawOutline(painter, button, ink);
    // The classic arrow: rows of 7, 5, 3 and 1 pixels, centred in the button.
    const QPoint top(button.left() + button.width() / 2, button.top() + (button.height() - 4) / 2);
    for (int row = 0; row < 4; ++row) {
        painter->fillRect(QRect(top.x() - 3 + row, top.y() + row, 7 - 2 * row, 1), ink);
    }
    if (box.state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(box);
        focus.rect = proxy()->subControlRect(CC_ComboBox, &box, SC_ComboBoxEditField, widget);
        drawFocusRect(focus, painter);
    }
}

// The platform's focus mark: a rectangle of single-pixel dots, one on and one off, white on a
// dark background and black on a light one, so that it shows on the dark window, on a selected
// list entry and on a light button alike.
void VemoxStyle::drawFocusRect(const QStyleOption& option, QPainter* painter) const {
    const QRect r = option.rect;
    if (r.width() < 2 || r.height() < 2) {
        return;
    }
    QColor background = option.palette.color(QPalette::Window);
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option);
        focus != nullptr && focus->backgroundColor.isValid()) {
        background = focus->backgroundColor;
    }
    const QColor ink = qGray(background.rgb()) < 128 ? Qt::white : Qt::black;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int x = r.left(); x <= r.right(); x += 2) {
        painter->fillRect(QRect(x, r.top(), 1, 1), ink);
        painter->fillRect(QRect(x, r.bottom(), 1, 1), ink);
    }
    for (int y = r.top() + 2; y < r.bottom(); y += 2) {
        painter->fillRect(QRect(r.left(), y, 1, 1), ink);
        painter->fillRect(QRect(r.right(), y, 1, 1), ink);
    }
    painter->restore();
}

// The frame's top line runs through the middle of the caption's line; the caption sits on the
// window colour, breaking the line.
void VemoxStyle::drawGroupBox(const QStyleOptionGroupBox& box, QPainter* painter) const {
    const QRect r = box.rect;
    const int lineHeight = box.fontMetrics.height();
    const int top = r.top() + lineHeight / 2 - 1;
    painter->save();
    drawOutline(painter, QRect(r.left() + 1, top + 1, r.width() - 1, r.bottom() - top),
                box.palette.color(QPalette::Light));
    drawOutline(painter, QRect(r.left(), top, r.width() - 1, r.bottom() - top),
                box.palette.color(QPalette::Dark));
    if (!box.text.isEmpty()) {
        const QRect caption(r.left() + kCaptionLeft, r.top(),
                            box.fontMetrics.horizontalAdvance(box.text), lineHeight);
        painter->fillRect(caption, box.palette.color(QPalette::Window));
        drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic,
                     box.palette, box.state & State_Enabled, box.text, QPalette::WindowText);
    }
    painter->restore();
}

// One tick at every interval across the handle's travel, as Fusion places them.
void VemoxStyle::drawSliderTicks(const QStyleOptionSlider& slider, QPainter* painter,
                                 const QWidget* widget) const {
    const int handleLength = proxy()->pixelMetric(PM_SliderLength, &slider, widget);
    const int tickLength = proxy()->pixelMetric(PM_SliderTickmarkOffset, &slider, widget);
    const int interval = slider.tickInterval > 0 ? slider.tickInterval : qMax(1, slider.singleStep);
    const QRect r = slider.rect;
    painter->save();
    painter->setPen(slider.palette.color(QPalette::WindowText));
    for (int v = slider.minimum; v <= slider.maximum; v += interval) {
        const int x = sliderPositionFromValue(slider.minimum, slider.maximum, v,
                                              r.width() - handleLength, slider.upsideDown) +
                      handleLength / 2 + r.left();
        if (slider.tickPosition & QSlider::TicksAbove) {
            painter->drawLine(x, r.top(), x, r.top() + tickLength - 1);
        }
        if (slider.tickPosition & QSlider::TicksBelow) {
            painter->drawLine(x, r.bottom() - tickLength + 1, x, r.bottom());
        }
    }
    painter->restore();
}

} // namespace vodavav::qt
