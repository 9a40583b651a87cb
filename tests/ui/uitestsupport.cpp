/*
 * Builds a main window over a temporary directory and fresh fakes for each window test. build()
 * drops any earlier window before making the launcher, platform and message fakes, then constructs
 * the window from references to all three. showCreated() runs the window's creation and shows it,
 * and destroyWindow() drops the window alone.
 */
#include "uitestsupport.h"

#include "launcher.h"
#include "qt/tvemoxmain.h"

namespace vodavav::test {

MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::build(const WindowSetup& setup) {
    // The old window goes before the launcher and fakes it was constructed from are replaced.
    m_window.reset();
    m_launcher = std::make_unique<Launcher>(setup.start.toStdString());
    m_platform = std::make_unique<FakePlatform>((path() + "/" + setup.program).toStdString());
    m_platform->drives = setup.drives;
    m_messages = std::make_unique<FakeMessages>();
    m_window = std::make_unique<qt::TVemoxMain>(*m_launcher, *m_platform, *m_messages);
}

void MainWindowFixture::showCreated() {
    m_window->FormCreate();
    // After FormCreate, because that is where the settings are loaded and the splash setting would
    // otherwise come back from them.
    m_launcher->setSplashScreen(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowFixture::destroyWindow() {
    m_window.reset();
}

} // namespace vodavav::test
