#pragma once

#include "commandline.h"
#include "hostedlaunch.h"
#include "programkind.h"

#include <optional>

#include <string>
#include <vector>

namespace vodavav {

// A drive of the file browser: the directory it starts at, and its entry in the drive list.
struct Volume {
    std::string root;
    std::string shown;
    bool operator==(const Volume&) const = default;
};

struct StartResult {
    bool started = false;
    std::string reason; // the system's reason when not started
    // Not started because the working directory could not be entered: the program itself may
    // be fine.
    bool workingDirectoryFailed = false;
};

// What the launcher asks of the operating system. One implementation per system lives in
// platform/; tests hand in a fake.
class Platform {
public:
    virtual ~Platform() = default;
    // The ROM path to hand over: on Linux the on-disk name of the file the path stands for.
    virtual std::string shortForm(const std::string& path) = 0;
    // Starts the program detached, never waiting for it.
    virtual StartResult start(const CommandLine& line, const std::string& workingDirectory) = 0;
    // The running program's own file.
    virtual std::string programPath() = 0;
    // The drives of the file browser, in the order the drive list shows them.
    virtual std::vector<Volume> volumes() = 0;
    // The kind of program the file holds, from its first bytes; Native when it cannot be read
    // (the start then reports why).
    virtual ProgramKind programKind(const std::string& path) = 0;
    // What runs a program of that kind on this system, and where its program was found.
    virtual Host host(ProgramKind kind, const std::string& programPath) = 0;
    // The names of a folder's entries in the order DOSBox reads them; none when it cannot be
    // read.
    virtual std::optional<std::vector<std::string>> folderNames(const std::string& folder) = 0;
    // The path as a Windows program run through Wine opens it: in Wine's short form where it
    // has one (shortened), else whole.
    virtual std::string windowsForm(const std::string& path, bool shortened) = 0;
};

// The simple message box and the error box, both modal, with the application title.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void message(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
};

} // namespace vodavav
