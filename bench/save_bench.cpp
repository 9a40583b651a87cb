// Saving: the exit save of every key against one atomic replacement of a file of the same size.
#include "files.h"
#include "launcher.h"
#include "resultlog.h"
#include "romfolder.h"
#include "settings.h"
#include "temporarydirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using vodavav::Id;
using vodavav::Launcher;
using vodavav::Settings;
using vodavav::bench::ResultLog;
using vodavav::bench::RomFolder;
using vodavav::test::contentOf;

namespace {

// The floor: what any atomic replacement must do at least. The content goes into a new file
// beside the target, is forced to disk, and the new file is renamed over the old one.
void replaceAtomically(const std::string& target, const std::string& content) {
    // The temporary sits beside the target, in the same directory, so the rename below stays
    // within one filesystem and replaces the target in one step.
    const std::string temporary = target + ".new";
    // O_EXCL makes the open fail, and so throw, if the temporary already exists; each successful
    // call renames it away, so the next one finds the name free.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + temporary);
    }
    const bool written =
        ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    // The sync comes before the rename so that the new content is on disk before the target's name
    // points to it.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // The rename is tried only when the whole content was written and synced; any failure throws.
    if (!written || !synced || ::rename(temporary.c_str(), target.c_str()) != 0) {
        throw std::runtime_error("cannot replace " + target);
    }
}

// Members are built in declaration order: dir before the two file paths that use it, roms before
// the launcher that opens its path, settingsFile before settings.
struct Fixture {
    std::string dir = vodavav::bench::makeTemporaryDirectory("vodavav-save");
    RomFolder roms{1'000, RomFolder::Mix::Mixed};
    Launcher launcher{roms.path()};
    std::string settingsFile = dir + "/vodavav.ini";
    std::string floorFile = dir + "/floor.ini";
    Settings settings{settingsFile};
    std::string content;

    // The saved content becomes the reference that SettingsSave is checked against, and the floor
    // file gets the same bytes, so both benchmarks write files of one size.
    Fixture() {
        // A settings file as a player's looks after some use: every key present, several away
        // from their defaults.
        settings.load(launcher);
        launcher.setEmuPath("/home/player/emulators/vemox/vemox");
        launcher.options().setValue(Id::cbFilter, 1);
        launcher.filterRefresh();
        launcher.files().select(3);
        launcher.options().setValue(Id::tbFrameSkip, 2);
        settings.save(launcher);
        content = contentOf(settingsFile);
        replaceAtomically(floorFile, content);
    }
    // The error code keeps the removal from throwing out of the destructor.
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> storage;
    std::vector<char*> args = vodavav::bench::withDefaultFlags(argc, argv, storage);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());

    // The lambdas capture the fixture by reference, so it must outlive RunSpecifiedBenchmarks.
    Fixture fixture;
    std::printf("Settings file: %zu bytes\n", fixture.content.size());
    // Real time is measured because fsync spends its time waiting on the disk, not on the CPU.
    benchmark::RegisterBenchmark("AtomicReplace",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         replaceAtomically(fixture.floorFile, fixture.content);
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SettingsSave",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         fixture.settings.save(fixture.launcher);
                                     }
                                     // Checked once after timing: saving an unchanged launcher
                                     // again must reproduce the captured content byte for byte.
                                     if (contentOf(fixture.settingsFile) != fixture.content) {
                                         state.SkipWithError("the save wrote something else");
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);

    ResultLog log;
    benchmark::RunSpecifiedBenchmarks(&log);
    benchmark::Shutdown();
    if (log.failed()) {
        std::printf("A benchmark failed; no figures.\n");
        return 1;
    }
    const double floor = log.seconds("AtomicReplace");
    const double save = log.seconds("SettingsSave");
    std::printf("\natomic replace %.1f us, settings save %.1f us\n", floor * 1e6, save * 1e6);
    // The save's cost in units of the floor, e.g. a 600 us save against a 200 us replace gives
    // 3.0.
    vodavav::bench::printTarget("settings-save", save / floor, 3.0);
    return 0;
}
