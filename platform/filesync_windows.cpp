#include "systemfiles.h"

#include "wintext.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace vodavav {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string isADirectory() {
    return std::make_error_code(std::errc::is_a_directory).message();
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close() {
        const bool closed = !valid() || ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

// A settings file without a byte-order mark is in the ANSI code page for the system's profile
// functions, and in UTF-8 for the launcher's core. The file is converted on its way in and out so
// that both read the same text.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::wstring wideFrom(UINT codePage, DWORD flags, std::string_view text) {
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), n);
    return wide;
}

// The file's text for the core: as it is when it has a mark or is ASCII or UTF-8 already,
// else read in the ANSI code page.
std::string coreText(std::string bytes) {
    if (bytes.starts_with(kUtf8Mark) || bytes.starts_with(kUtf16Mark) || isAscii(bytes) ||
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, 0) != 0) {
        return bytes;
    }
    return utf8Text(wideFrom(CP_ACP, 0, bytes));
}

// The core's text as the file holds it: in the ANSI code page when every character has a place
// there, else as UTF-16 with its mark, which the system's functions read as well; a text with a
// mark of its own stays as it is.
std::string fileBytes(std::string_view text) {
    if (text.starts_with(kUtf8Mark) || text.starts_with(kUtf16Mark) || isAscii(text)) {
        return std::string(text);
    }
    const std::wstring wide = wideFrom(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    if (wide.empty()) {
        return std::string(text);
    }
    const int size = static_cast<int>(wide.size());
    BOOL lost = FALSE;
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                        nullptr, &lost);
    if (!lost && n > 0) {
        std::string ansi(static_cast<std::size_t>(n), '\0');
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), n,
                              nullptr, &lost);
        if (!lost && wideFrom(CP_ACP, 0, ansi) == wide) {
            return ansi;
        }
    }
    std::string utf16(kUtf16Mark);
    for (const wchar_t unit : wide) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>((unit >> 8) & 0xFF);
    }
    return utf16;
}

bool writeAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1U << 30));
        DWORD written = 0;
        if (!::WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        content.remove_prefix(written);
    }
    return true;
}

// Creates a new, empty file beside target under a name no other file has.
std::optional<std::wstring> createTemporary(const std::wstring& target, HANDLE& created,
                                            std::string& reason) {
    static std::mt19937 generator{std::random_device{}()};
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring directory =
        slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary =
            directory + L"." + name + L"." + std::to_wstring(generator() % 1000000000U) + L".tmp";
        // CREATE_NEW fails when the name exists, so no other file is ever overwritten.
        created = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            return temporary;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            reason = systemMessage(error);
            return std::nullopt;
        }
    }
    reason = systemMessage(ERROR_FILE_EXISTS);
    return std::nullopt;
}

} // namespace

std::string_view systemLineEnding() {
    return "\r\n";
}

std::optional<std::string> readFile(const std::string& file, std::size_t limit, std::string& text,
                                    bool& partial) {
    text.clear();
    partial = false;
    const std::wstring path = widePath(file);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        return systemMessage(error);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return isADirectory();
    }
    Handle f(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) {
        return systemMessage(::GetLastError());
    }
    // A device or a pipe may never end.
    if (::GetFileType(f.get()) != FILE_TYPE_DISK) {
        return "it is not a regular file";
    }
    constexpr std::size_t kChunk = 64 * 1024;
    while (text.size() < limit) {
        const std::size_t old = text.size();
        const std::size_t want = std::min(kChunk, limit - old);
        text.resize(old + want);
        DWORD got = 0;
        if (!::ReadFile(f.get(), text.data() + old, static_cast<DWORD>(want), &got, nullptr)) {
            const DWORD error = ::GetLastError();
            text.clear();
            return systemMessage(error);
        }
        text.resize(old + got);
        if (got == 0) {
            break;
        }
    }
    if (text.size() == limit) {
        char more;
        DWORD got = 0;
        partial = ::ReadFile(f.get(), &more, 1, &got, nullptr) && got == 1;
    }
    text = coreText(std::move(text));
    return std::nullopt;
}

std::optional<std::string> replaceFile(const std::string& file, std::string_view content) {
    const std::wstring target = widePath(file);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return systemMessage(::GetLastError());
    }
    if (exists) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return isADirectory();
        }
        // Moving a new file over it would get around its own protection: the file itself must
        // accept writing. The read-only attribute says it does not.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return systemMessage(ERROR_ACCESS_DENIED);
        }
        Handle old(::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!old.valid()) {
            return systemMessage(::GetLastError());
        }
        if (::GetFileType(old.get()) != FILE_TYPE_DISK) {
            return "it is not a regular file";
        }
    }

    HANDLE created = INVALID_HANDLE_VALUE;
    std::string reason;
    const std::optional<std::wstring> temporary = createTemporary(target, created, reason);
    if (!temporary) {
        return reason;
    }
    Handle out(created);
    // Any failure from here on leaves the old file and removes the new one.
    const auto fail = [&](DWORD error) {
        out.close();
        ::DeleteFileW(temporary->c_str());
        return std::optional<std::string>(systemMessage(error));
    };
    if (!writeAll(out.get(), fileBytes(content)) || !::FlushFileBuffers(out.get())) {
        return fail(::GetLastError());
    }
    if (!out.close()) {
        return fail(::GetLastError());
    }
    // The new file looks as the old one did: hidden stays hidden.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (attributes & kKept) != 0 &&
        !::SetFileAttributesW(temporary->c_str(), attributes & kKept)) {
        return fail(::GetLastError());
    }
    if (!::MoveFileExW(temporary->c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(::GetLastError());
    }
    return std::nullopt;
}

FileAccess fileAccess(const std::string& file) {
    const std::wstring target = widePath(file);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? FileAccess::Missing
                   : FileAccess::NotReplaceable;
    }
    // Asked as replaceFile does it: the attribute, the file opened for writing, and the new
    // version made beside it.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return FileAccess::NotReplaceable;
    }
    if (!Handle(::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
             .valid()) {
        return FileAccess::NotReplaceable;
    }
    const std::size_t slash = file.find_last_of("\\/");
    const std::string directory = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    return directoryAcceptsFiles(directory) ? FileAccess::Replaceable : FileAccess::NotReplaceable;
}

// Asked by making a hidden file there, gone when it is closed: the folder's permissions alone
// do not tell, since the read-only attribute of a folder does not stop new files.
bool directoryAcceptsFiles(const std::string& directory) {
    static std::mt19937 generator{std::random_device{}()};
    std::string base = directory;
    if (!base.empty() && base.back() != '\\' && base.back() != '/') {
        base += '\\';
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring probe =
            widePath(base + ".vodavav." + std::to_string(generator() % 1000000000U) + ".tmp");
        const Handle created(::CreateFileW(
            probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (created.valid()) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    return false;
}

} // namespace vodavav
