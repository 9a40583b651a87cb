#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vodavav::test {

// Runs check in a child process made ready by prepare, and returns what it gave back (or what
// it threw). None when prepare fails in the child, so the caller can skip with the reason;
// `what` names the child in the message of one that ended abnormally.
std::optional<std::string> inChild(const std::function<bool()>& prepare,
                                   const std::function<std::string()>& check,
                                   const std::string& what);

// Drops this process to the user and group nobody, for good. False when it cannot.
bool becomeNobody();

// Runs check as the unprivileged user nobody (in a child when this process is root, since root
// may read and write anything and would prove nothing) and returns what it gave back. None when
// privileges cannot be dropped, so the caller can skip with the reason.
std::optional<std::string> asNobody(const std::function<std::string()>& check);

// Whether this process can run things as an unprivileged user: it is not root, or it is root
// and may become nobody.
bool canRunUnprivileged();

// Writes the whole text to a descriptor, going on after interruptions.
bool writeAll(int fd, const std::string& text);

// Reads a descriptor to its end.
std::string readAll(int fd);

} // namespace vodavav::test
