#include "systemplatform.h"
#include "wintext.h"

#include <memory>

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

namespace vodavav {

namespace {

struct LocalFreer {
    void operator()(wchar_t** p) const { ::LocalFree(p); }
};

} // namespace

// The command line as the system holds it, in UTF-16: argv would have it in the ANSI code page,
// which cannot hold every name. Apart from the platform: only the programs that read arguments
// load the shell's library for it.
std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    if (!wide) {
        arguments.assign(argv, argv + argc);
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf8Text(wide.get()[i]));
    }
    return arguments;
}

} // namespace vodavav
