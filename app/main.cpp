// vodavav: the launcher's window.
#include "fontwarmup.h"
#include "launcher.h"
#include "qt/appearance.h"
#include "qt/endrequests.h"
#include "qt/messageboxes.h"
#include "qt/pictures.h"
#include "qt/qtconvert.h"
#include "qt/tvemoxmain.h"
#include "systemplatform.h"
#include "windowsystem.h"

#include <QApplication>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Gives the program its icon once the window first shows on the screen. Every size of the icon
// is converted for the window system, which would hold up the window's first paint; the window
// manager takes up the icon whenever it comes.
class IconAfterFirstExpose : public QObject {
public:
    explicit IconAfterFirstExpose(QWindow& window) : m_window(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Expose && m_window.isExposed()) {
            m_window.removeEventFilter(this);
            // After the expose is handled: that is what paints the window.
            QMetaObject::invokeMethod(
                this, [] { QApplication::setWindowIcon(vodavav::qt::programIcon()); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWindow& m_window;
};

} // namespace

int main(int argc, char* argv[]) {
    vodavav::WindowSystemArguments arguments(argc, argv, std::getenv);
    // Meanwhile the application connects to the display.
    vodavav::FontWarmUp fonts;
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(vodavav::qt::qtext(vodavav::kApplicationTitle));
    vodavav::qt::useVemoxStyle();
    // A shutdown, a logout or a kill asks to end as closing the window does. Made before the
    // window, so that the requests stay handled until its settings are saved.
    vodavav::qt::EndRequests endRequests([] { QCoreApplication::quit(); });

    // The file browser starts in the directory the program was started in.
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    vodavav::Launcher launcher(ec ? std::string("/") : start.native());
    const std::unique_ptr<vodavav::Platform> platform = vodavav::makeSystemPlatform();
    vodavav::qt::MessageBoxes messages;

    fonts.wait();
    vodavav::qt::TVemoxMain window(launcher, *platform, messages);
    window.FormCreate();
    window.show();
    IconAfterFirstExpose icon(*window.windowHandle());
    return QApplication::exec();
}
