// The floor of the start-up timing that shows what the launcher's own work costs: the main
// window's controls, built from the window's table with Qt's own widget classes, in their places,
// with their captions and choices, in the window's font, style and colours, and nothing else. It
// reads no settings and no folder, lists no drives and draws no pictures: the lists are empty.
#include "options.h"
#include "qt/appearance.h"
#include "windowlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QWidget>

#include <map>
#include <string_view>
#include <vector>

namespace {

using vodavav::ControlKind;
using vodavav::ControlRow;

// Copies the UTF-8 bytes with their explicit length, so the text needs no terminating zero.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Lists the option's choices in their table order, which is the order the widgets show them.
QStringList choices(vodavav::Id id) {
    QStringList texts;
    for (const std::string_view choice : vodavav::descriptor(id).choices) {
        texts << text(choice);
    }
    return texts;
}

QWidget* makeControl(const ControlRow& row, QWidget* parent) {
    switch (row.kind) {
    // Pictures are not drawn here; they get no widget and no entry in the map main fills.
    case ControlKind::Picture:
        return nullptr;
    case ControlKind::DriveList:
        return new QComboBox(parent);
    // The two list kinds differ only in their frames: a sunken panel for directories, a plain box
    // for files.
    case ControlKind::DirectoryList: {
        auto* list = new QListWidget(parent);
        list->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        return list;
    }
    case ControlKind::FileList: {
        auto* list = new QListWidget(parent);
        list->setFrameStyle(QFrame::Box | QFrame::Plain);
        return list;
    }
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(parent);
        list->addItems(choices(*row.option));
        return list;
    }
    case ControlKind::Label:
        return new QLabel(text(row.text), parent);
    case ControlKind::GroupBox:
        return new QGroupBox(text(row.text), parent);
    case ControlKind::RadioGroup: {
        auto* group = new QGroupBox(text(vodavav::descriptor(*row.option).caption), parent);
        const QStringList items = choices(*row.option);
        // Button places are worked out for the group's size, its number of choices, its column
        // count and its font's line height.
        const std::vector<vodavav::Rect> places = vodavav::radioButtonPlaces(
            {row.bounds.width, row.bounds.height}, static_cast<int>(items.size()), row.columns,
            group->fontMetrics().height());
        for (int i = 0; i < items.size(); ++i) {
            const vodavav::Rect place = places[static_cast<std::size_t>(i)];
            auto* button = new QRadioButton(items[i], group);
            button->setGeometry(place.left, place.top, place.width, place.height);
        }
        return group;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text(vodavav::descriptor(*row.option).caption), parent);
    case ControlKind::TrackBar: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        // One tick for each position from 0 to kPositionMax.
        slider->setRange(0, vodavav::kPositionMax);
        slider->setTickInterval(1);
        slider->setTickPosition(QSlider::TicksBelow);
        return slider;
    }
    case ControlKind::PushButton:
        return new QPushButton(text(row.text), parent);
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vodavav::qt::useVemoxStyle();
    // Frameless, so that only the client area, at its fixed size, is shown.
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(vodavav::kMainClientSize.width, vodavav::kMainClientSize.height);
    window.setFont(vodavav::qt::windowFont(window.devicePixelRatioF()));
    window.setPalette(vodavav::qt::windowPalette(window.palette()));
    window.setAutoFillBackground(true);

    // Each made widget is kept by its name, so later rows can find their parents.
    std::map<std::string_view, QWidget*> made{{vodavav::kMainWindowName, &window}};
    for (const ControlRow& row : vodavav::mainWindowControls()) {
        // at throws when the parent has not been made yet, so the table must list each parent
        // before its children, and no row may name a picture as its parent.
        QWidget* widget = makeControl(row, made.at(row.parent));
        if (widget == nullptr) {
            continue;
        }
        made[row.name] = widget;
        if (row.kind == ControlKind::Label) {
            // Labels size themselves to their text and lie beneath the controls they touch.
            widget->move(row.bounds.left, row.bounds.top);
            widget->adjustSize();
            // lower puts the label beneath its siblings.
            widget->lower();
        } else {
            widget->setGeometry(row.bounds.left, row.bounds.top, row.bounds.width,
                                row.bounds.height);
        }
        // List-coloured rows get the list palette, and their drop-down boxes lose their frames.
        if (row.colours == vodavav::Colours::List) {
            widget->setPalette(vodavav::qt::listPalette(window.palette()));
            if (auto* list = qobject_cast<QComboBox*>(widget)) {
                list->setFrame(false);
            }
        } else if (row.colours == vodavav::Colours::Platform) {
            // Platform-coloured rows keep the application's palette; a drop-down list takes the
            // plain list form of it.
            widget->setPalette(row.kind == ControlKind::DropDownList
                                   ? vodavav::qt::plainListPalette(QApplication::palette())
                                   : QApplication::palette());
        }
    }
    // Where the launcher places its window, so that both lie under the pointer alike.
    const QSize screen = window.screen()->size();
    // The placement is worked out from the screen's size, as the launcher does for its window.
    const vodavav::Point place = vodavav::mainWindowPlacement({screen.width(), screen.height()});
    window.move(place.left, place.top);
    window.show();
    return QApplication::exec();
}
