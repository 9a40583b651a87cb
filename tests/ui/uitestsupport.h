#pragma once

// Fakes and helpers shared by the window tests.

#include "fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace vodavav::test {

inline void makeFile(const QString& path, const QByteArray& content = {}) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// While it lives, hands every modal window that comes up to check, which must close it. It
// looks from the event loop, so it also runs while a dialog's exec() blocks the test.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> check) : m_check(std::move(check)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
                m_check(modal);
            }
        });
        m_timer.start(10);
    }

private:
    std::function<void(QWidget*)> m_check;
    QTimer m_timer;
};

// A click where a check box or radio button reacts whatever its width: on its indicator.
inline void clickIndicator(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// A double click as the window system delivers it: a press and a release, then a second press
// that comes with the double-click event. QTest's own double click leaves out the second press,
// which item views need.
inline void doubleClick(QWidget* widget, const QPoint& at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

} // namespace vodavav::test
