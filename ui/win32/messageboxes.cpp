/*
 * Shows text in a system message box with only an OK button, using the application title as
 * caption and the owner set last.
 */
#include "messageboxes.h"

#include "launcher.h"
#include "winwindow.h"

namespace vodavav::win32 {

namespace {

void show(HWND owner, const std::string& text, UINT icon) {
    ::MessageBoxW(owner, windowText(text).c_str(), windowText(kApplicationTitle).c_str(),
                  MB_OK | icon);
}

} // namespace

void MessageBoxes::message(const std::string& text) {
    // An icon flag of 0 shows no icon.
    show(m_owner, text, 0);
}

void MessageBoxes::error(const std::string& text) {
    show(m_owner, text, MB_ICONSTOP);
}

} // namespace vodavav::win32
