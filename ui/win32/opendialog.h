#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vodavav {
class Messages;
} // namespace vodavav

namespace vodavav::win32 {

// The system's open dialog for choosing the emulator ("*.exe"): it starts at the last file chosen
// in this run, else in directory, never at the stored path. Returns the file chosen, none when
// cancelled; a dialog that cannot be shown is told in an error box.
std::optional<std::wstring> chooseEmulatorFile(HWND owner, const std::wstring& lastChosen,
                                               const std::wstring& directory, Messages& messages);

} // namespace vodavav::win32
