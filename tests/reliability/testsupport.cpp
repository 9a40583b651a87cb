/*
 * Process-level helpers for the reliability tests: running a program under a time guard with its
 * output captured, running code in a private mount namespace, counting open descriptors and
 * unreaped children, waiting for a file and parsing the start probe's log. runProgram forks and
 * sends the child's output into unlinked temporary files. As root it can drop the child to the
 * user nobody. It then polls for the child's end and reads the files back afterwards.
 */
#include "testsupport.h"

#include "tempdir.h"
#include "unprivileged.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

// The current environment, handed to execve so the child keeps it along with the variables it sets
// after the fork.
extern char** environ;

namespace vodavav::reliability {

using test::becomeNobody;
using test::readAll;

namespace {

// A file for a child's output, already unlinked: it goes away with its last descriptor.
int anonymousFile() {
    // mkstemp replaces the trailing XXXXXX in place, so the buffer must be writable. The resulting
    // name is used once, to unlink the file.
    std::string name = (fs::temp_directory_path() / "vodavav-out-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw std::runtime_error("cannot create a file for a child's output");
    }
    ::unlink(name.c_str());
    return fd;
}

std::string rewoundContent(int fd) {
    ::lseek(fd, 0, SEEK_SET);
    std::string text = readAll(fd);
    ::close(fd);
    return text;
}

} // namespace

RunResult runProgram(const std::vector<std::string>& argv, const std::string& cwd,
                     const std::map<std::string, std::string>& env, bool unprivileged,
                     std::chrono::seconds guard) {
    // The user nobody may be unable to reach the program where it was built (a checkout in
    // root's home, mode 0700), so it runs a copy from a directory open to every user.
    std::vector<std::string> command = argv;
    std::optional<test::TempDir> reachable;
    // Only a root caller makes the copy. Any other caller runs the program where it is.
    if (unprivileged && ::geteuid() == 0 && !command.empty()) {
        reachable.emplace();
        command[0] = *reachable / fs::path(argv[0]).filename().string();
        fs::copy_file(argv[0], command[0]);
        fs::permissions(command[0], fs::perms(0755));
    }
    // execve needs a null-terminated array of char*. These pointers refer to the strings in
    // command, which live until this function returns.
    std::vector<char*> args;
    for (const std::string& a : command) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // Files rather than pipes, so a child that writes a lot never blocks on a full pipe while the
    // parent is only polling.
    const int outFd = anonymousFile();
    const int errFd = anonymousFile();

    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // Only the child changes its environment, so the caller's stays as it was.
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // Standard input comes from /dev/null, so a program that reads input gets end of file
        // instead of waiting.
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        // Exit 126 marks a failed chdir or a failed drop to nobody, and 127 a failed exec. In both
        // cases the program never ran.
        if (::chdir(cwd.c_str()) != 0 || (unprivileged && ::geteuid() == 0 && !becomeNobody())) {
            ::_exit(126);
        }
        ::execve(args[0], args.data(), environ);
        ::_exit(127);
    }
    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + guard;
    int status = 0;
    while (true) {
        // Polls without blocking every 2 ms so the deadline can be checked. A child killed at the
        // deadline is waited for, so it leaves no zombie.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            result.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    // Read only after the child has ended, from offset 0.
    result.out = rewoundContent(outFd);
    result.err = rewoundContent(errFd);
    return result;
}

std::optional<std::string> inOwnMountNamespace(const std::function<std::string()>& fn) {
    return test::inChild(
        [] {
            // A new mount namespace alone can still share mount events with the parent. Making /
            // private recursively keeps what fn mounts from reaching it.
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        },
        fn, "the child with its own mounts");
}

int openDescriptorCount() {
    int n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    if (d == nullptr) {
        return -1;
    }
    while (const dirent* e = ::readdir(d)) {
        // Skips "." and "..", and every other entry is one open descriptor.
        if (e->d_name[0] != '.') {
            ++n;
        }
    }
    ::closedir(d);
    return n - 1; // the directory's own descriptor
}

std::vector<int> zombieChildren() {
    std::vector<int> zombies;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    // Errors from listing /proc go into ec, so a listing that cannot start gives an empty list
    // instead of throwing. Entries without a readable stat line are skipped.
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        std::ifstream in(e.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        std::string state, parent;
        rest >> state >> parent;
        if (state == "Z" && parent == self) {
            // stoi reads the leading pid and stops at the blank after it.
            zombies.push_back(std::stoi(stat));
        }
    }
    return zombies;
}

bool waitForFile(const std::string& path, std::chrono::seconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    // Checks existence only, not content, every millisecond until the deadline passes.
    while (::access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::optional<ProbeRecord> readProbeLog(const std::string& path) {
    const std::string text = contentOf(path);
    ProbeRecord record;
    std::size_t pos = 0;
    // Each record is "key length:value\n". For example, "cwd 4:/tmp\n" gives blank 3, colon 5 and
    // length 4, and the newline must sit at 5 + 1 + 4 = 10. The next record starts at 5 + 2 + 4 =
    // 11. Because of the length, values may hold blanks, colons and newlines.
    while (pos < text.size()) {
        const std::size_t blank = text.find(' ', pos);
        const std::size_t colon = text.find(':', blank);
        if (blank == std::string::npos || colon == std::string::npos) {
            return std::nullopt;
        }
        const std::size_t length = std::stoul(text.substr(blank + 1, colon - blank - 1));
        if (colon + 1 + length >= text.size() || text[colon + 1 + length] != '\n') {
            return std::nullopt;
        }
        const std::string key = text.substr(pos, blank - pos);
        std::string value = text.substr(colon + 1, length);
        // Unknown keys are skipped. arg records are appended in order, and a later cwd replaces an
        // earlier one.
        if (key == "arg") {
            record.arguments.push_back(std::move(value));
        } else if (key == "cwd") {
            record.cwd = std::move(value);
        }
        pos = colon + 2 + length;
    }
    return record;
}

} // namespace vodavav::reliability
