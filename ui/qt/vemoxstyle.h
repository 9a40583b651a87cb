#pragma once

#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>

namespace vodavav::qt {

// Fusion, with the looks of the window the launcher was drawn for: group boxes with an etched
// frame through the middle of their caption, check boxes and radio buttons with the classic
// small indicator, slider ticks in the text colour (Fusion's own faint ticks vanish on the
// window's dark blue), drop-down lists without a frame drawn flat in their own colours, every
// drop-down list opening below its control, and the keyboard focus as a dotted rectangle.
class VemoxStyle : public QProxyStyle {
public:
    VemoxStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    void drawIndicator(PrimitiveElement element, const QStyleOption& option, QPainter* painter,
                       const QWidget* widget) const;
    void drawFlatComboBox(const QStyleOptionComboBox& box, QPainter* painter,
                          const QWidget* widget) const;
    void drawFocusRect(const QStyleOption& option, QPainter* painter) const;
    void drawGroupBox(const QStyleOptionGroupBox& box, QPainter* painter) const;
    void drawSliderTicks(const QStyleOptionSlider& slider, QPainter* painter,
                         const QWidget* widget) const;
};

} // namespace vodavav::qt
