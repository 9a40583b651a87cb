#pragma once

// Fakes and helpers shared by the window tests.

#include "fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vodavav {
class Launcher;
} // namespace vodavav

namespace vodavav::qt {
class TVemoxMain;
} // namespace vodavav::qt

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

// The width a button needs for its whole caption: the text and the frame around it on a push
// button; the indicator, the gap after it and the text on a check box or radio button.
inline int captionWidth(const QAbstractButton* button) {
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    if (qobject_cast<const QPushButton*>(button) != nullptr) {
        return text + 4;
    }
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QStyle* style = button->style();
    const int indicator =
        style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
    const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                 : QStyle::PM_CheckBoxLabelSpacing);
    return indicator + spacing + text;
}

// What a main window is built around.
struct WindowSetup {
    // The directory the launcher starts in.
    QString start;
    // The drives the system lists.
    std::vector<Volume> drives{{"/", "/"}};
    // Where the program lives, inside the fixture's directory; its settings file is beside it.
    QString program = "vodavav";
};

// A main window around a fresh launcher, a fake platform and fake message boxes, over a
// temporary directory of its own. Made anew for each test: the window goes first, then the
// launcher and the fakes, the directory last.
class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Whether the temporary directory could be made, and where it is.
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

    // Builds the launcher, the fakes and then the window anew, after destroying any window
    // built before.
    void build(const WindowSetup& setup);
    // Runs the window's creation, which loads the settings, turns the splash off, then shows the
    // window and waits until it is on screen.
    void showCreated();
    // Destroys the window alone, which saves the settings; window() is null afterwards.
    void destroyWindow();

    Launcher& launcher() const { return *m_launcher; }
    FakePlatform& platform() const { return *m_platform; }
    FakeMessages& messages() const { return *m_messages; }
    qt::TVemoxMain* window() const { return m_window.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Launcher> m_launcher;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeMessages> m_messages;
    std::unique_ptr<qt::TVemoxMain> m_window;
};

} // namespace vodavav::test
