/*
 * Converts text between UTF-8 and UTF-16 and prepares paths and error messages for Windows calls.
 * Each conversion asks the system for the size first, then converts into a string of exactly that
 * size. widePath gives only long absolute paths the "\\?\" prefix, after normalizing them, and
 * utf8Path strips it again, so a path survives the round trip. systemMessage also supplies the
 * messages of windowsCategory.
 */
#include "wintext.h"

#include <windows.h>

namespace vodavav {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

class WindowsCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }
    std::string message(int error) const override {
        return systemMessage(static_cast<unsigned long>(error));
    }
};

} // namespace

std::wstring wideText(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // With no output buffer the call returns the needed length in UTF-16 units; the second call
    // fills exactly that many, so no terminator is added.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string utf8Text(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::wstring widePath(std::string_view utf8) {
    std::wstring wide = wideText(utf8);
    // Paths shorter than MAX_PATH - 12 (248, with MAX_PATH at 260) and paths already prefixed go
    // through unchanged.
    if (wide.size() < MAX_PATH - 12 || wide.starts_with(kLongPrefix)) {
        return wide;
    }
    // The long form takes backslashes only and no "." or ".." parts.
    for (wchar_t& c : wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    const bool unc = wide.starts_with(L"\\\\");
    // A relative path cannot take the prefix and is returned with backslashes only.
    if (!drive && !unc) {
        return wide;
    }
    std::wstring full(wide.size() + 1, L'\0');
    // GetFullPathNameW resolves the "." and ".." parts; when it fails or needs more room, the path
    // goes back without the prefix.
    const DWORD n =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) {
        return wide;
    }
    full.resize(n);
    // A UNC path loses its leading "\\": "\\server\share\x" becomes "\\?\UNC\server\share\x".
    return unc ? std::wstring(kLongUncPrefix) + full.substr(2) : std::wstring(kLongPrefix) + full;
}

std::string utf8Path(std::wstring_view wide) {
    if (wide.starts_with(kLongUncPrefix)) {
        // Undoes widePath's UNC form, turning "\\?\UNC\" back into "\\".
        return "\\\\" + utf8Text(wide.substr(kLongUncPrefix.size()));
    }
    if (wide.starts_with(kLongPrefix)) {
        return utf8Text(wide.substr(kLongPrefix.size()));
    }
    return utf8Text(wide);
}

std::string systemMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? std::wstring_view(buffer, n) : std::wstring_view());
    ::LocalFree(buffer);
    // Trailing CR, LF, blanks and periods are cut: "The system cannot find the file
    // specified.\r\n" ends at "specified".
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) {
        // A code the system has no text for is reported as "error " followed by its decimal
        // number.
        return "error " + std::to_string(error);
    }
    return utf8Text(text);
}

const std::error_category& windowsCategory() {
    // Built once, on first use; every call returns the same object, and categories are compared by
    // address.
    static const WindowsCategory category;
    return category;
}

} // namespace vodavav
