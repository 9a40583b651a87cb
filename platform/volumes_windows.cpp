#include "volumes.h"

#include "wintext.h"

#include <cwchar>
#include <cwctype>
#include <windows.h>

namespace vodavav {

namespace {

// The label of the volume at root, or none. A drive without its medium has none; the system is
// asked not to show its own box about it, for this thread alone: the drives may be asked for
// while another thread works.
std::wstring labelOf(const std::wstring& root) {
    DWORD oldMode = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    wchar_t label[MAX_PATH + 1] = {};
    const bool known = ::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                               nullptr, nullptr, 0) != 0;
    ::SetThreadErrorMode(oldMode, nullptr);
    return known ? std::wstring(label) : std::wstring();
}

} // namespace

// Every drive letter, shown as the classic drive box shows it: "c:", and the volume's label in
// brackets when it has one ("c: [SYSTEM]"). Removable drives are not asked for a label: a
// floppy drive would be read, slowly, each time the list is built.
std::vector<Volume> systemVolumes() {
    std::vector<wchar_t> buffer(::GetLogicalDriveStringsW(0, nullptr) + 1);
    const DWORD n = ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    std::vector<Volume> volumes;
    for (const wchar_t* root = buffer.data(); root < buffer.data() + n && *root != L'\0';
         root += std::wcslen(root) + 1) {
        const std::wstring rootText(root);
        std::wstring shown = rootText.substr(0, 2);
        shown[0] = static_cast<wchar_t>(std::towlower(shown[0]));
        if (::GetDriveTypeW(root) != DRIVE_REMOVABLE) {
            if (const std::wstring label = labelOf(rootText); !label.empty()) {
                shown += L" [" + label + L"]";
            }
        }
        volumes.push_back({utf8Text(rootText), utf8Text(shown)});
    }
    return volumes;
}

} // namespace vodavav
