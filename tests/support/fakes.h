#pragma once

#include "platform.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vodavav::test {

// Records what the launcher asked of the system; starts succeed or fail as told. The program's
// path can be set so that the settings file lands in the test's own directory.
class FakePlatform final : public Platform {
public:
    struct Start {
        CommandLine line;
        std::string workingDirectory;
    };

    explicit FakePlatform(std::string programPath = "/opt/vodavav/vodavav")
        : m_programPath(std::move(programPath)) {}

    std::string shortForm(const std::string& path) override {
        shortened.push_back(path);
        return shortPrefix + path;
    }
    StartResult start(const CommandLine& line, const std::string& workingDirectory) override {
        starts.push_back({line, workingDirectory});
        return startResult;
    }
    std::string programPath() override { return m_programPath; }
    std::vector<Volume> volumes() override { return drives; }
    ProgramKind programKind(const std::string&) override { return kind; }
    Host host(ProgramKind, const std::string&) override { return hostProgram; }
    std::optional<std::vector<std::string>> folderNames(const std::string& folder) override {
        const auto found = folders.find(folder);
        if (found == folders.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    std::string windowsForm(const std::string& path, bool shortened) override {
        return (shortened ? "Z~" : "Z:") + path;
    }

    // Put before every path's short form.
    std::string shortPrefix;
    std::vector<std::string> shortened;
    std::vector<Start> starts;
    StartResult startResult{true, {}};
    std::vector<Volume> drives{{"/", "/"}};
    // The emulator's kind, what runs it, and the folders as DOSBox would read them.
    ProgramKind kind = ProgramKind::Native;
    Host hostProgram;
    std::map<std::string, std::vector<std::string>> folders;

private:
    std::string m_programPath;
};

// Records the boxes that would have been shown.
class FakeMessages final : public Messages {
public:
    struct Shown {
        bool error;
        std::string text;
    };

    void message(const std::string& text) override { record(false, text); }
    void error(const std::string& text) override { record(true, text); }

    // The texts of the plain messages, or of the error boxes, in the order shown.
    std::vector<std::string> messages() const { return texts(false); }
    std::vector<std::string> errors() const { return texts(true); }

    std::vector<Shown> shown;
    // Runs as each box would show, for checks of what is on screen then.
    std::function<void()> onShow;

private:
    void record(bool isError, const std::string& text) {
        shown.push_back({isError, text});
        if (onShow) {
            onShow();
        }
    }
    std::vector<std::string> texts(bool errors) const {
        std::vector<std::string> out;
        for (const Shown& s : shown) {
            if (s.error == errors) {
                out.push_back(s.text);
            }
        }
        return out;
    }
};

} // namespace vodavav::test
