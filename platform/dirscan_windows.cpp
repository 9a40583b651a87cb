#include "systemfiles.h"

#include "wintext.h"

#include <memory>
#include <windows.h>

namespace vodavav {

namespace {

// The read gives every entry's attributes, so the type is known at once. Hidden and system
// entries are the system's own: the lists leave them out, as the classic list boxes do. A link
// (a reparse point) counts as what it points at.
EntryType typeOf(DWORD attributes) {
    if ((attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
        return EntryType::Other;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EntryType::Directory;
    }
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryType::Other : EntryType::Regular;
}

class WindowsDirectory final : public ScannedDirectory {
public:
    explicit WindowsDirectory(std::string directory) : m_directory(std::move(directory)) {}

    // Never needed for a type the read gave; answered from the entry's attributes all the same.
    EntryType followedType(std::string_view name) const override {
        std::string path = m_directory;
        if (path.empty() || !isPathSeparator(path.back())) {
            path += '\\';
        }
        path += name;
        const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? EntryType::Unknown : typeOf(attributes);
    }

private:
    std::string m_directory;
};

struct FindCloser {
    void operator()(HANDLE find) const { ::FindClose(find); }
};

} // namespace

char pathSeparator() {
    return '\\';
}

bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::error_code scanDirectory(const std::string& directory, const EntryVisitor& visit) {
    std::string pattern = directory;
    if (pattern.empty() || !isPathSeparator(pattern.back())) {
        pattern += '\\';
    }
    pattern += '*';
    WIN32_FIND_DATAW found;
    const HANDLE first =
        ::FindFirstFileExW(widePath(pattern).c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // An empty drive root has not even "." to find.
        if (error == ERROR_FILE_NOT_FOUND) {
            return {};
        }
        return {static_cast<int>(error), windowsCategory()};
    }
    const std::unique_ptr<void, FindCloser> open(first);
    const WindowsDirectory scanned(directory);
    do {
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..") {
            continue;
        }
        visit(utf8Text(name), typeOf(found.dwFileAttributes), scanned);
    } while (::FindNextFileW(first, &found));
    const DWORD error = ::GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
        return {static_cast<int>(error), windowsCategory()};
    }
    return {};
}

} // namespace vodavav
