#pragma once

#include "platform.h"

#include <windows.h>

namespace vodavav::win32 {

// The system's message boxes, with the application title: a plain one, and the error box with
// the stop icon. Each is modal to the window given as their owner.
class MessageBoxes : public Messages {
public:
    void setOwner(HWND owner) { m_owner = owner; }
    void message(const std::string& text) override;
    void error(const std::string& text) override;

private:
    HWND m_owner = nullptr;
};

} // namespace vodavav::win32
