// The least a Qt Widgets program does to show a window: the floor of the start-up timing. With
// --label the window holds one line of text as well, to show what text alone costs at start-up.
#include "windowlayout.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <string_view>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    // The main window's size, so that both draw as many pixels.
    window.resize(vodavav::kMainClientSize.width, vodavav::kMainClientSize.height);
    // Read from the arguments as they are, so that the floor itself does no more than before.
    if (argc > 1 && std::string_view(argv[1]) == "--label") {
        auto* label = new QLabel(QStringLiteral("Number of Roms: 1000"), &window);
        const vodavav::Rect place = vodavav::mainWindowControl("lblNumberOfRoms").bounds;
        label->move(place.left, place.top);
    }
    window.show();
    return QApplication::exec();
}
