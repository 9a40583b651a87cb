#include "systemplatform.h"

#include "volumes.h"
#include "wintext.h"

#include <algorithm>
#include <future>
#include <memory>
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

class WindowsPlatform final : public Platform {
public:
    WindowsPlatform() = default;
    explicit WindowsPlatform(std::future<std::vector<Volume>> drivesAsked)
        : m_drivesAsked(std::move(drivesAsked)) {}

    std::string shortForm(const std::string& path) override;
    StartResult start(const CommandLine& line, const std::string& workingDirectory) override;
    std::string programPath() override;
    // The answer asked for ahead the first time, the system's own every later time.
    std::vector<Volume> volumes() override {
        return m_drivesAsked.valid() ? m_drivesAsked.get() : systemVolumes();
    }

private:
    std::future<std::vector<Volume>> m_drivesAsked;
};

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

std::unique_ptr<Platform> makeWindowPlatform() {
    return std::make_unique<WindowsPlatform>(std::async(std::launch::async, systemVolumes));
}

} // namespace vodavav
