#include "systemplatform.h"

#include "dosboxfolder.h"
#include "filelist.h"
#include "text.h"
#include "volumes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vodavav {

namespace {

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) {
        ++n;
    }
    return n;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A bare name is looked up on PATH, as the shell would, but without a shell. A name found
// nowhere on PATH gives an empty result: executing it as given would run a file of that name
// from the ROM directory.
std::string resolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* pathVar = std::getenv("PATH");
    std::string_view path = pathVar != nullptr ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = path.find(':');
        std::string_view dir = path.substr(0, colon);
        const std::string candidate = joinPath(dir.empty() ? "." : dir, program);
        if (isExecutableFile(candidate)) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        path.remove_prefix(colon + 1);
    }
    return {};
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void closeDescriptorsFrom3Except(int keep) {
    const auto first = static_cast<unsigned>(3);
    const auto kept = static_cast<unsigned>(keep);
    if (kept > first && ::close_range(first, kept - 1, 0) != 0 && errno == ENOSYS) {
        for (unsigned fd = first; fd < kept; ++fd) {
            ::close(static_cast<int>(fd));
        }
    }
    if (::close_range(kept + 1, ~0U, 0) != 0 && errno == ENOSYS) {
        const long max = ::sysconf(_SC_OPEN_MAX);
        for (long fd = kept + 1; fd < max; ++fd) {
            ::close(static_cast<int>(fd));
        }
    }
}

// What a child tells through the pipe when the start fails: the system's error, and whether it
// came from entering the working directory rather than from the program.
struct ChildFailure {
    int error;
    bool workingDirectory;
};

void reportFailure(int pipeFd, int error, bool workingDirectory) {
    const ChildFailure failure{error, workingDirectory};
    writeAll(pipeFd, &failure, sizeof failure);
}

// In the child: forks the program off in a session of its own and exits at once. Only plain
// system calls from here on; a failure is written to the pipe.
[[noreturn]] void startDetached(const std::string& program, char* const* argv,
                                const std::string& workingDirectory, int pipeFd) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) {
        if (grandchild < 0) {
            reportFailure(pipeFd, errno, false);
        }
        ::_exit(0);
    }
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) {
        reportFailure(pipeFd, errno, true);
        ::_exit(127);
    }
    // Only 0, 1 and 2 reach the program (and the pipe, which closes on exec).
    closeDescriptorsFrom3Except(pipeFd);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(program.c_str(), argv, environ);
    reportFailure(pipeFd, errno, false);
    ::_exit(127);
}

// Reaps the child and reads from the pipe whether the start failed on the way.
StartResult startOutcome(pid_t child, int pipeFd) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildFailure failure{};
    ssize_t n;
    do {
        n = ::read(pipeFd, &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFd);
    if (n == static_cast<ssize_t>(sizeof failure)) {
        return {false, std::strerror(failure.error), failure.workingDirectory};
    }
    return {true, {}};
}

// Reads up to size bytes at offset; fewer at the end of the file, none when it cannot be read.
std::string readAt(int fd, std::size_t size, off_t offset) {
    std::string out(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd, out.data() + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

// The names of a folder's entries in the order the system reads them, as DOSBox and Wine read
// them.
std::optional<std::vector<std::string>> readFolder(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return names;
}

class LinuxPlatform final : public Platform {
public:
    std::string shortForm(const std::string& path) override;
    StartResult start(const CommandLine& line, const std::string& workingDirectory) override;
    std::string programPath() override;
    std::vector<Volume> volumes() override { return systemVolumes(); }
    ProgramKind programKind(const std::string& path) override;
    Host host(ProgramKind kind, const std::string& programPath) override;
    std::optional<std::vector<std::string>> folderNames(const std::string& folder) override {
        return readFolder(folder);
    }
    std::string windowsForm(const std::string& path, bool shortened) override;
};

// Only the header's few bytes are read. A file that cannot be read counts as native: starting
// it then tells the player why.
ProgramKind LinuxPlatform::programKind(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return ProgramKind::Native;
    }
    const std::string file = resolveProgram(path);
    const int fd = file.empty() ? -1 : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return ProgramKind::Native;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ProgramKind::Native;
    }
    const std::string start = readAt(fd, kProgramHeaderSize, 0);
    const std::optional<std::uint32_t> offset = newHeaderOffset(start);
    const std::string newHeader = offset ? readAt(fd, 4, static_cast<off_t>(*offset)) : "";
    ::close(fd);
    const std::size_t slash = file.rfind('/');
    return vodavav::programKind(start, newHeader,
                                slash == std::string::npos ? file : file.substr(slash + 1));
}

Host LinuxPlatform::host(ProgramKind kind, const std::string&) {
    switch (kind) {
    case ProgramKind::Dos:
        return {Host::Kind::DosBox, resolveProgram("dosbox")};
    case ProgramKind::Windows:
        return {Host::Kind::Wine, resolveProgram("wine")};
    case ProgramKind::Native:
        break;
    }
    return {};
}

// Wine's drive Z: is the root. Each folder and the file go in Wine's own short form where they
// have one that opens them alone: an 8.3 name as it is, another ASCII name as Wine hashes it,
// unless another entry of its folder hashes the same. Otherwise the long path: the program
// opens that too.
std::string LinuxPlatform::windowsForm(const std::string& path, bool shortened) {
    if (!path.starts_with('/')) {
        return path;
    }
    std::string longForm = "Z:" + path;
    std::replace(longForm.begin(), longForm.end(), '/', '\\');
    if (!shortened) {
        return longForm;
    }
    std::string shortForm = "Z:";
    std::size_t from = 1;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        const std::string folder = from == 1 ? "/" : path.substr(0, from - 1);
        from = to + 1;
        if (name.empty()) {
            continue;
        }
        shortForm += '\\';
        if (isWineShortName(name)) {
            shortForm += name;
            continue;
        }
        const std::string hashed = wineShortName(name);
        const std::optional<std::vector<std::string>> names = readFolder(folder);
        const bool ascii = std::all_of(name.begin(), name.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii || !names ||
            std::count_if(names->begin(), names->end(), [&](const std::string& other) {
                return wineShortName(other) == hashed;
            }) != 1) {
            return longForm;
        }
        shortForm += hashed;
    }
    return shortForm;
}

// Linux has no short names. The list shows cut names and the launch puts the extension back in
// lower case, so hand over the on-disk name of the file the entry stands for: the exact name
// when it exists, else the name that equals it ignoring case and shares the longest exact
// prefix with it (so two files that differ only in case each launch themselves).
std::string LinuxPlatform::shortForm(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return path;
    }
    const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    const std::string_view wanted = std::string_view(path).substr(slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        return path;
    }
    std::string best;
    std::size_t bestPrefix = 0;
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!equalIgnoringCase(name, wanted)) {
            continue;
        }
        const std::size_t prefix = commonPrefix(name, wanted);
        if (!found || prefix > bestPrefix || (prefix == bestPrefix && name < best)) {
            best = name;
            bestPrefix = prefix;
            found = true;
        }
    }
    ::closedir(d);
    return found ? joinPath(dir, best) : path;
}

// Starts the program with its exact arguments, no shell, detached: the child forks the program
// and exits at once, so the launcher reaps it and the program is never a zombie of ours. A pipe
// closed on exec tells whether the exec itself succeeded.
StartResult LinuxPlatform::start(const CommandLine& line, const std::string& workingDirectory) {
    if (line.arguments.empty() || line.arguments.front().empty()) {
        return {false, std::strerror(ENOENT)};
    }
    // The system would cut a text at a NUL byte and start another program or hand over another
    // path than the one stored.
    const auto holdsNul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    if (holdsNul(workingDirectory) ||
        std::any_of(line.arguments.begin(), line.arguments.end(), holdsNul)) {
        return {false, std::strerror(EINVAL)};
    }
    // Everything the children need is prepared before fork: after it only plain system calls.
    const std::string program = resolveProgram(line.arguments.front());
    if (program.empty()) {
        return {false, std::strerror(ENOENT)};
    }
    std::vector<char*> argv;
    argv.reserve(line.arguments.size() + 1);
    for (const std::string& a : line.arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {false, std::strerror(errno)};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {false, std::strerror(error)};
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        startDetached(program, argv.data(), workingDirectory, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    return startOutcome(child, pipeFds[0]);
}

std::string LinuxPlatform::programPath() {
    std::vector<char> buffer(PATH_MAX);
    while (true) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::unique_ptr<Platform> makeSystemPlatform() {
    return std::make_unique<LinuxPlatform>();
}

// Names are bytes here; they are handed on as they are.
std::vector<std::string> programArguments(int argc, char** argv) {
    return {argv, argv + argc};
}

} // namespace vodavav
