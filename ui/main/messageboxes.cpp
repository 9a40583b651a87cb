/*
 * Shows plain and error message boxes modally, titled with the application title, over the active
 * window and kept off the taskbar by hideFromTaskbar; each call returns once its box closes.
 */
#include "messageboxes.h"

#include "launcher.h"
#include "qtconvert.h"
#include "taskbar.h"

#include <QApplication>
#include <QMessageBox>

namespace vodavav {

namespace {

void show(QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, qtext(kApplicationTitle), qtext(text), QMessageBox::Ok,
                    QApplication::activeWindow());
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

} // namespace vodavav
