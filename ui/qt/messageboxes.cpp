#include "messageboxes.h"

#include "appearance.h"
#include "launcher.h"
#include "qtconvert.h"
#include "taskbar.h"

#include <QApplication>
#include <QMessageBox>

namespace vodavav::qt {

namespace {

void show(QMessageBox::Icon icon, const std::string& text) {
    // A plain dialog, as the platform's message box is: a title and a close button, nothing to
    // minimise or maximise.
    QMessageBox box(icon, qtext(kApplicationTitle), qtext(text), QMessageBox::Ok,
                    QApplication::activeWindow(),
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A dialog takes the application's font, not its owner's.
    box.setFont(windowFont(box.devicePixelRatioF()));
    hideFromTaskbar(box);
    box.exec();
}

} // namespace

void MessageBoxes::message(const std::string& text) {
    show(QMessageBox::NoIcon, text);
}

void MessageBoxes::error(const std::string& text) {
    show(QMessageBox::Critical, text);
}

} // namespace vodavav::qt
