/*
 * Runs test checks with lowered privileges on POSIX systems. inChild forks; the child runs
 * prepare, then check, and sends the result text through a pipe, which the parent reads to its end
 * before reaping the child. Exit status 77 marks a failed prepare and turns into no result; any
 * other nonzero or abnormal end turns into a message. asNobody forks only for root and otherwise
 * runs the check in place.
 */
#include "unprivileged.h"

#include <cerrno>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vodavav::test {

bool becomeNobody() {
    // Groups are cleared and the group id set before the user id, because once the user is no
    // longer root those calls are refused.
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() == kNobody;
}

std::optional<std::string> inChild(const std::function<bool()>& prepare,
                                   const std::function<std::string()>& check,
                                   const std::string& what) {
    constexpr int kNotPrepared = 77;
    int fds[2];
    if (::pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        ::close(fds[0]);
        // _exit leaves without running the destructors and exit handlers copied from the parent.
        if (!prepare()) {
            ::_exit(kNotPrepared);
        }
        std::string result;
        try {
            result = check();
        } catch (const std::exception& e) {
            result = std::string("threw: ") + e.what();
        }
        ::_exit(writeAll(fds[1], result) ? 0 : 1);
    }
    ::close(fds[1]);
    // The pipe is read to its end before waitpid: a result larger than the pipe's buffer would
    // otherwise block the child while the parent waits.
    const std::string result = readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotPrepared) {
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return what + " ended abnormally";
    }
    return result;
}

std::optional<std::string> asNobody(const std::function<std::string()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    return inChild(becomeNobody, check, "the unprivileged check");
}

bool canRunUnprivileged() {
    // The empty check only tests whether privileges can be dropped.
    return asNobody([] { return std::string(); }).has_value();
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return out;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace vodavav::test
