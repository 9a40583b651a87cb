// A stand-in emulator for the Windows start tests. It records how it was started in the file
// named by the environment variable VODAVAV_PROBE_LOG: its own program file, the command line as
// the system passed it, each argument as the C runtime's rules split it, and its working
// directory, all in UTF-8. Each record is "<key> <length>:<bytes>\n", so any byte survives. The
// log is written under another name and moved into place, so a reader that sees it sees all.
// It is a windowed program, as an emulator is: started from the launcher it opens no console,
// which would take the activation from the launcher. Started with no log named (the demo of
// make run-windows), it shows how it was started in a message box instead.
#include "wintext.h"

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <string_view>

namespace {

void record(std::string& out, std::string_view key, std::wstring_view value) {
    const std::string text = vodavav::utf8Text(value);
    out += key;
    out += ' ';
    out += std::to_string(text.size());
    out += ':';
    out += text;
    out += '\n';
}

// Shows how the program was started, for a player trying the launcher out.
int show() {
    wchar_t buffer[32768];
    const DWORD length = ::GetCurrentDirectoryW(32768, buffer);
    const std::wstring text = std::wstring(L"Started with the command line\n\n") +
                              ::GetCommandLineW() + L"\n\nin the folder\n\n" +
                              std::wstring(buffer, length);
    ::MessageBoxW(nullptr, text.c_str(), L"Vemox stand-in", MB_OK | MB_ICONINFORMATION);
    return 0;
}

} // namespace

int main() {
    wchar_t logPath[32768];
    if (::GetEnvironmentVariableW(L"VODAVAV_PROBE_LOG", logPath, 32768) == 0) {
        return show();
    }
    std::string log;
    wchar_t buffer[32768];
    const DWORD programLength = ::GetModuleFileNameW(nullptr, buffer, 32768);
    record(log, "program", std::wstring_view(buffer, programLength));
    record(log, "cmdline", ::GetCommandLineW());
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i) {
        record(log, "arg", arguments[i]);
    }
    ::LocalFree(arguments);
    const DWORD cwdLength = ::GetCurrentDirectoryW(32768, buffer);
    record(log, "cwd", std::wstring_view(buffer, cwdLength));

    const std::wstring partial = std::wstring(logPath) + L".partial";
    const HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    DWORD written = 0;
    const bool whole =
        ::WriteFile(file, log.data(), static_cast<DWORD>(log.size()), &written, nullptr) &&
        written == log.size();
    if (!::CloseHandle(file) || !whole ||
        !::MoveFileExW(partial.c_str(), logPath, MOVEFILE_REPLACE_EXISTING)) {
        return 4;
    }
    return 0;
}
