#include "systemfiles.h"

#include "utf8path.h"
#include "wintext.h"

#include <filesystem>
#include <system_error>
#include <windows.h>

// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

namespace vodavav {

namespace {

bool isAbsolute(std::wstring_view path) {
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.starts_with(L"\\\\");
}

// The shell's library and the allocator it answers with, loaded only when APPDATA does not serve:
// linked, the shell's library would be loaded, with its own, at every start of every program.
template <typename Function> Function systemFunction(const wchar_t* library, const char* name) {
    const HMODULE module = ::LoadLibraryW(library);
    return module != nullptr ? reinterpret_cast<Function>(
                                   reinterpret_cast<void (*)()>(::GetProcAddress(module, name)))
                             : nullptr;
}

} // namespace

std::string userConfigDirectory() {
    // APPDATA first, as a player or an administrator may have moved it for this session.
    std::wstring appData(MAX_PATH, L'\0');
    DWORD n =
        ::GetEnvironmentVariableW(L"APPDATA", appData.data(), static_cast<DWORD>(appData.size()));
    if (n >= appData.size()) {
        appData.resize(n);
        n = ::GetEnvironmentVariableW(L"APPDATA", appData.data(),
                                      static_cast<DWORD>(appData.size()));
    }
    if (n > 0 && n < appData.size()) {
        appData.resize(n);
        if (isAbsolute(appData)) {
            return utf8Path(appData);
        }
    }
    using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    using TaskMemFree = void(WINAPI*)(void*);
    const auto knownFolderPath =
        systemFunction<KnownFolderPath>(L"shell32.dll", "SHGetKnownFolderPath");
    const auto taskMemFree = systemFunction<TaskMemFree>(L"ole32.dll", "CoTaskMemFree");
    if (knownFolderPath == nullptr || taskMemFree == nullptr) {
        return {};
    }
    PWSTR known = nullptr;
    std::string folder;
    if (SUCCEEDED(knownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &known))) {
        folder = utf8Path(known);
    }
    taskMemFree(known);
    return folder;
}

std::optional<std::string> makeDirectories(const std::string& directory) {
    std::error_code ec;
    std::filesystem::create_directories(pathOf(directory), ec);
    if (ec) {
        return ec.message();
    }
    return std::nullopt;
}

} // namespace vodavav
