/*
 * Paints a cached rendering of the drawing and emits clicked when a left press ends inside the
 * widget. The cache is remade whenever the pixel ratio it was made for differs from the widget's.
 */
#include "picturebutton.h"

#include "pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace vodavav::qt {

PictureButton::PictureButton(const Drawing& drawing, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), m_drawing(drawing) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent*) {
    // Drawn for the screen the widget is on, so it stays sharp at every scale.
    const qreal dpr = devicePixelRatioF();
    // It is made on the first paint; moving from a ratio 1 screen to a ratio 2 screen makes a new
    // one with twice the pixels on each side.
    if (m_rendered.isNull() || m_rendered.devicePixelRatio() != dpr) {
        m_rendered = qt::picture(m_drawing, dpr);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_rendered);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    // A press with any other button clears the flag, so no click follows from it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget's rectangle cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

} // namespace vodavav::qt
