#include "systemplatform.h"

#include "volumes.h"
#include "wintext.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <windows.h>

// After windows.h, which it needs.

namespace vodavav {

namespace {

// GetShortPathNameW's buffer, and the longest short form that is handed over.
constexpr DWORD kShortBuffer = 256;
constexpr std::size_t kShortLimit = 254;

// One piece of a command line as the C runtime's parser gives it back whole: as it is when it
// holds no blank, tab or quote, else in quotes with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& piece) {
    if (!piece.empty() && piece.find_first_of(L" \t\"") == std::wstring::npos) {
        return piece;
    }
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : piece) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    out += L'"';
    return out;
}

// The command line the program is started with: the core's text, and where a piece holds a
// blank (an emulator under "C:\Program Files", a ROM path with no short form), that piece
// quoted, so that the program reads each piece as one argument.
std::wstring commandLineText(const CommandLine& line) {
    std::wstring text;
    for (const std::string& piece : line.arguments) {
        if (!text.empty()) {
            text += L' ';
        }
        text += quoted(wideText(piece));
    }
    return text;
}

bool isBareName(std::string_view program) {
    return program.find_first_of("\\/:") == std::string_view::npos;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring environmentText(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(name, value.data(), size);
    value.resize(n < size ? n : 0);
    return value;
}

// DOSBox for Windows, looked for beside the emulator, then on PATH, then in the folders its
// installer makes ("C:\Program Files (x86)\DOSBox-0.74-3"). Empty when there is none.
std::string findDosBox(const std::string& emulatorPath) {
    constexpr std::wstring_view kProgram = L"DOSBox.exe";
    const std::wstring emulator = widePath(emulatorPath);
    const std::size_t cut = emulator.find_last_of(L"\\/");
    if (cut != std::wstring::npos) {
        const std::wstring beside = emulator.substr(0, cut + 1) + std::wstring(kProgram);
        if (isFile(beside)) {
            return utf8Path(beside);
        }
    }
    std::wstring found(MAX_PATH, L'\0');
    const DWORD n = ::SearchPathW(nullptr, kProgram.data(), nullptr,
                                  static_cast<DWORD>(found.size()), found.data(), nullptr);
    if (n > 0 && n < found.size()) {
        found.resize(n);
        return utf8Path(found);
    }
    for (const wchar_t* root : {L"ProgramFiles(x86)", L"ProgramFiles", L"ProgramW6432"}) {
        const std::wstring folder = environmentText(root);
        if (folder.empty()) {
            continue;
        }
        WIN32_FIND_DATAW entry{};
        const HANDLE find = ::FindFirstFileW((folder + L"\\DOSBox*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            continue;
        }
        std::wstring program;
        do {
            const std::wstring candidate =
                folder + L"\\" + entry.cFileName + L"\\" + std::wstring(kProgram);
            // The newest release sorts last ("DOSBox-0.74-3" after "DOSBox-0.74").
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && isFile(candidate) &&
                candidate > program) {
                program = candidate;
            }
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
        if (!program.empty()) {
            return utf8Path(program);
        }
    }
    return {};
}

class WindowsPlatform final : public Platform {
public:
    std::string shortForm(const std::string& path) override;
    StartResult start(const CommandLine& line, const std::string& workingDirectory) override;
    std::string programPath() override;
    std::vector<Volume> volumes() override { return systemVolumes(); }
    ProgramKind programKind(const std::string& path) override;
    Host host(ProgramKind kind, const std::string& programPath) override;
    std::optional<std::vector<std::string>> folderNames(const std::string& folder) override;
    std::string windowsForm(const std::string& path, bool) override { return path; }
};

std::string readAt(HANDLE file, DWORD size, LONG offset) {
    std::string out(size, '\0');
    if (::SetFilePointer(file, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return {};
    }
    DWORD got = 0;
    if (!::ReadFile(file, out.data(), size, &got, nullptr)) {
        return {};
    }
    out.resize(got);
    return out;
}

// Only the header's few bytes are read; a file that cannot be read counts as native, and the
// start then tells why.
ProgramKind WindowsPlatform::programKind(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return ProgramKind::Native;
    }
    const HANDLE file =
        ::CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ProgramKind::Native;
    }
    const std::string start = readAt(file, kProgramHeaderSize, 0);
    const std::optional<std::uint32_t> offset = newHeaderOffset(start);
    const std::string newHeader =
        offset && *offset <= 0x7fffffffU ? readAt(file, 4, static_cast<LONG>(*offset)) : "";
    ::CloseHandle(file);
    const std::size_t cut = path.find_last_of("\\/");
    return vodavav::programKind(start, newHeader,
                                cut == std::string::npos ? path : path.substr(cut + 1));
}

// The 64-bit system starts no DOS program: those run in DOSBox. Windows programs start as they
// are.
Host WindowsPlatform::host(ProgramKind kind, const std::string& programPath) {
    if (kind == ProgramKind::Dos) {
        return {Host::Kind::DosBox, findDosBox(programPath)};
    }
    return {};
}

// The long names, in the order the system lists them, as DOSBox for Windows reads the folder.
std::optional<std::vector<std::string>> WindowsPlatform::folderNames(const std::string& folder) {
    std::wstring pattern = widePath(folder);
    if (!pattern.ends_with(L'\\') && !pattern.ends_with(L'/')) {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    do {
        names.push_back(utf8Text(entry.cFileName));
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return names;
}

// The path's 8.3 form, when the volume has one and it fits; else the path as it is.
std::string WindowsPlatform::shortForm(const std::string& path) {
    const std::wstring wide = widePath(path);
    const std::size_t prefix = wide.starts_with(L"\\\\?\\") ? 4 : 0;
    std::wstring buffer(kShortBuffer + prefix, L'\0');
    const DWORD n =
        ::GetShortPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size() || n - prefix > kShortLimit) {
        return path;
    }
    buffer.resize(n);
    return utf8Path(buffer);
}

// Starts the program and lets it go: shown normally, never waited for, both handles closed at
// once. A stored path is given as the program itself, so that a path with blanks is never
// searched piece by piece ("C:\Program Files\Emu\emu.exe" never starts "C:\Program.exe"); only a
// bare name is looked up, as the system looks up commands. A working directory that cannot be
// entered is told apart: the program itself may be fine.
StartResult WindowsPlatform::start(const CommandLine& line, const std::string& workingDirectory) {
    if (line.arguments.empty() || line.arguments.front().empty()) {
        return {false, systemMessage(ERROR_FILE_NOT_FOUND)};
    }
    // The system would cut a text at a NUL and start another program or pass another path.
    const auto holdsNul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    if (holdsNul(workingDirectory) ||
        std::any_of(line.arguments.begin(), line.arguments.end(), holdsNul)) {
        return {false, systemMessage(ERROR_INVALID_PARAMETER)};
    }
    const std::string& program = line.arguments.front();
    const std::wstring application = widePath(program);
    const bool searched = isBareName(program);
    std::wstring text = commandLineText(line);
    const std::wstring directory = wideText(workingDirectory);
    if (!directory.empty()) {
        const DWORD attributes = ::GetFileAttributesW(directory.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const DWORD error =
                attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
            return {false, systemMessage(error), true};
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(searched ? nullptr : application.c_str(), text.data(), nullptr, nullptr,
                          FALSE, 0, nullptr, directory.empty() ? nullptr : directory.c_str(),
                          &startup, &process)) {
        return {false, systemMessage(::GetLastError())};
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return {true, {}};
}

std::string WindowsPlatform::programPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            return utf8Path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::unique_ptr<Platform> makeSystemPlatform() {
    return std::make_unique<WindowsPlatform>();
}

} // namespace vodavav
