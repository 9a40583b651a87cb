/*
 * Shows the system's open dialog for choosing an executable. GetOpenFileNameW is reached through a
 * function pointer that is resolved once, on first use. The chosen path comes back in a fixed
 * buffer of wide characters that is prefilled with the last choice. Everything up to the buffer's
 * first null is returned.
 */
#include "opendialog.h"

#include "platform.h"

#include <commdlg.h>

#include <algorithm>

namespace vodavav::win32 {

namespace {

// The longest path the open dialog hands back.
constexpr DWORD kPathBuffer = 32768;

// Its library is loaded when first asked for: it brings the shell's libraries, which would hold
// up the window's first paint.
using OpenDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
OpenDialog openFileDialog() {
    // A function-local static is initialised once. A failed load is remembered as null too, so
    // later calls fail without retrying. The library is never freed, so the pointer stays valid.
    static const OpenDialog dialog = [] {
        const HMODULE library = ::LoadLibraryW(L"comdlg32.dll");
        // Casting through void (*)() turns the FARPROC into the dialog's pointer type.
        return library != nullptr ? reinterpret_cast<OpenDialog>(reinterpret_cast<void (*)()>(
                                        ::GetProcAddress(library, "GetOpenFileNameW")))
                                  : nullptr;
    }();
    return dialog;
}

} // namespace

std::optional<std::wstring> chooseEmulatorFile(HWND owner, const std::wstring& lastChosen,
                                               const std::wstring& directory, Messages& messages) {
    const OpenDialog dialog = openFileDialog();
    if (dialog == nullptr) {
        messages.error("Unable to show the open dialog: comdlg32.dll could not be loaded. Repair "
                       "the Windows installation, or set VemoxPath in the settings file.");
        return std::nullopt;
    }
    std::wstring file(kPathBuffer, L'\0');
    // The copy is truncated so the buffer always keeps its final null. For example, a
    // 40000-character path keeps 32767 characters.
    lastChosen.copy(file.data(), std::min<std::size_t>(lastChosen.size(), kPathBuffer - 1));
    const std::wstring title = L"Set Vemox Path";
    OPENFILENAMEW dlgOpen{};
    dlgOpen.lStructSize = sizeof dlgOpen;
    dlgOpen.hwndOwner = owner;
    // The filter's list must end in two nulls: the embedded one plus the literal's own terminator.
    dlgOpen.lpstrFilter = L"*.exe\0*.exe\0";
    dlgOpen.lpstrFile = file.data();
    dlgOpen.nMaxFile = kPathBuffer;
    // A prefilled file name makes the dialog open at that file's folder, so the browsed directory
    // is used only when nothing was chosen yet.
    dlgOpen.lpstrInitialDir = lastChosen.empty() ? directory.c_str() : nullptr;
    dlgOpen.lpstrTitle = title.c_str();
    dlgOpen.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // The dialog returns false both on cancel and on failure, and either way nothing is chosen.
    if (!dialog(&dlgOpen)) {
        return std::nullopt;
    }
    return std::wstring(file.c_str());
}

} // namespace vodavav::win32
