/*
 * Checks OptionSet against the descriptor table. The tests cover the built values and enabled
 * states, the clamping each control kind applies, which changes reach the observer, and the exact
 * caption and choice texts. Most tests go through the controls, the first kControlCount table
 * entries, which controlIds collects. Table-driven cases stream the control's name into each
 * failure message.
 */
#include "optionset.h"
#include "romfilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vodavav {
namespace {

// Returns the ids of the first kControlCount descriptors in table order, the entries these tests
// treat as controls.
std::vector<Id> controlIds() {
    std::vector<Id> ids;
    for (const Descriptor& d : descriptors().first<kControlCount>()) {
        ids.push_back(d.id);
    }
    return ids;
}

// A value of -1 means a list with nothing selected. The sets collect which controls start empty or
// disabled, so they can be compared whole.
TEST(OptionSetBuilt, MatchesTheTableWithFiveEmptyListsAndFourDisabledControls) {
    const OptionSet options;
    std::set<Id> empty;
    std::set<Id> disabled;
    for (const Id id : controlIds()) {
        const Descriptor& d = descriptor(id);
        EXPECT_EQ(options.value(id), d.built) << d.name;
        EXPECT_EQ(options.enabled(id), d.builtEnabled) << d.name;
        if (options.value(id) == -1) {
            empty.insert(id);
        }
        if (!options.enabled(id)) {
            disabled.insert(id);
        }
    }
    EXPECT_EQ(empty, (std::set<Id>{Id::cbResMode, Id::cbSNESPort, Id::cbJoySensitivity,
                                   Id::cbCommPort, Id::cbFilter}));
    EXPECT_EQ(disabled, (std::set<Id>{Id::cbSNESPort, Id::cbJoySensitivity, Id::rgClientServer,
                                      Id::cbCommPort}));
    // The track bar's label is derived from its built value.
    EXPECT_EQ(options.frameSkipLabel(), "Frame Skip: Disabled");
}

// Checks every table entry (kSettingCount in all), not only the controls.
TEST(OptionTable, NamesAndKeysAreUniqueAndChoiceControlsHaveChoices) {
    std::set<std::string> names;
    std::set<std::string> keys;
    for (const Descriptor& d : descriptors()) {
        EXPECT_TRUE(names.emplace(d.name).second) << "name twice: " << d.name;
        // Keys match ignoring letter case in the settings file.
        std::string key(d.key);
        // Each char goes through unsigned char because std::tolower on a negative char is
        // undefined.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(keys.insert(key).second) << "key twice: " << d.key;
        if (d.kind == Kind::Radio || d.kind == Kind::List) {
            EXPECT_FALSE(d.choices.empty()) << d.name;
        }
    }
    // The set grows only for new names, so a size equal to kSettingCount means no name repeats.
    EXPECT_EQ(names.size(), kSettingCount);
}

TEST(OptionSetClamp, EachKindClampsAsItsControlDoes) {
    struct Case {
        Id id;
        int given;
        int reads;
    };
    // rgVsync has three choices, so 9 reads 2. rgController has seven, so 7 reads 6. cbResMode has
    // six, so 5 stays and 6 reads -1. cbJoySensitivity has seven, so 6 stays.
    const Case cases[] = {
        // Radio groups clamp to −1 … last.
        {Id::rgVsync, 9, 2},
        {Id::rgVsync, -5, -1},
        {Id::rgController, 6, 6},
        {Id::rgController, 7, 6},
        {Id::rgEmuMode, 100, 5},
        // Drop-down lists read anything outside their choices as nothing selected.
        {Id::cbResMode, 9, -1},
        {Id::cbResMode, 5, 5},
        {Id::cbResMode, 6, -1},
        {Id::cbResMode, -2, -1},
        {Id::cbCommPort, 4, -1},
        {Id::cbJoySensitivity, 6, 6},
        {Id::cbFilter, 9, -1},
        // The track bar clamps to 0 … 8.
        {Id::tbFrameSkip, -3, 0},
        {Id::tbFrameSkip, 12, 8},
        {Id::tbFrameSkip, 8, 8},
        // A check box is checked by any non-zero value.
        {Id::chMMX, 0, 0},
        {Id::chSpeaker, 5, 1},
        {Id::chSpeaker, -1, 1},
    };
    for (const Case& c : cases) {
        OptionSet options;
        // Start from a valid value that differs, so the clamped result is really written.
        options.setValue(c.id, c.reads == 0 ? 1 : 0);
        options.setValue(c.id, c.given);
        EXPECT_EQ(options.value(c.id), c.reads) << descriptor(c.id).name << " given " << c.given;
        // The free clampValue must agree with what setValue stores.
        EXPECT_EQ(clampValue(descriptor(c.id), c.given), c.reads) << descriptor(c.id).name;
    }
}

// The observer must receive a report only when a value or enabled state really changes.
TEST(OptionSetObserver, SeesExactlyTheRealChanges) {
    using C = OptionSet::Change;
    using Reports = std::vector<std::pair<Id, C>>;
    OptionSet options;
    Reports seen;
    // The lambda captures seen by reference, so each setValue's reports can be inspected right
    // after the call.
    options.setObserver([&](Id id, C change) { seen.emplace_back(id, change); });

    // Applied in order to one set, each from the state the previous rows left.
    struct Step {
        const char* what;
        Id id;
        int value;
        bool changed;
        Reports reported;
    };
    // Each row builds on the last. rgVsync clamps 7 to 2, so 9, which also clamps to 2, changes
    // nothing. Moving the track bar reports Value then Label, because the frame skip label depends
    // on its value.
    const Step steps[] = {
        {"checked box checked again", Id::chSound, 1, false, {}},
        {"box unchecked", Id::chSound, 0, true, {{Id::chSound, C::Value}}},
        {"empty list given an out-of-range choice", Id::cbResMode, 9, false, {}},
        {"radio clamped to its last choice", Id::rgVsync, 7, true, {{Id::rgVsync, C::Value}}},
        {"radio given another value clamping to the same", Id::rgVsync, 9, false, {}},
        {"track bar moved",
         Id::tbFrameSkip,
         3,
         true,
         {{Id::tbFrameSkip, C::Value}, {Id::tbFrameSkip, C::Label}}},
        {"track bar set where it is", Id::tbFrameSkip, 3, false, {}},
    };
    for (const Step& s : steps) {
        seen.clear();
        // setValue returns whether the stored value changed, which must match whether anything was
        // reported.
        EXPECT_EQ(options.setValue(s.id, s.value), s.changed) << s.what;
        EXPECT_EQ(seen, s.reported) << s.what;
    }

    seen.clear();
    options.setEnabled(Id::chSound, true);
    EXPECT_EQ(seen, Reports{}) << "an enabled control enabled again";
    // Disabling twice gives one Enabled report, because the second call changes nothing.
    options.setEnabled(Id::chSound, false);
    options.setEnabled(Id::chSound, false);
    EXPECT_EQ(seen, (Reports{{Id::chSound, C::Enabled}})) << "disabled twice";
    EXPECT_FALSE(options.enabled(Id::chSound));
    // chSound was unchecked in the steps above and stays unchecked.
    EXPECT_FALSE(options.checked(Id::chSound)) << "disabling never changes the value";
}

// The texts must match character for character, blanks included.
TEST(OptionTable, CaptionsAndChoicesAreTheSystemsOwnTexts) {
    const auto choices = [](Id id) {
        const Descriptor& d = descriptor(id);
        return std::vector<std::string>(d.choices.begin(), d.choices.end());
    };
    // The blanks inside the resolution texts are part of them.
    EXPECT_EQ(choices(Id::cbResMode), (std::vector<std::string>{
                                          "320x200x8    (Default)",
                                          "400x300x8    (Game Gear)",
                                          "512x384x8    (SMS/SG1000)",
                                          "512x384x15  (Bilinear Filtering)",
                                          "512x384x15  (\"Parrot\" Engine)",
                                          "512x384x15  (\"2xSaI\" Engine)",
                                      }));
    EXPECT_EQ(choices(Id::rgController),
              (std::vector<std::string>{"Default", "Lightgun", "Joystick", "Paddle", "Paddle/Mouse",
                                        "No Mouse", "SNES Pad"}));
    EXPECT_EQ(choices(Id::cbJoySensitivity),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(choices(Id::rgVsync), (std::vector<std::string>{"None", "V-Sync", "True V-Sync"}));
    EXPECT_EQ(choices(Id::cbFilter),
              (std::vector<std::string>{"All Roms", "Master System", "Game Gear", "SG-1000",
                                        "SC-3000", "Colecovision"}));

    const std::pair<Id, const char*> captions[] = {
        {Id::chVESADetection, "VESA Detection"},
        {Id::chPalRaster, "Palette Effects"},
        {Id::chBorderRaster, "Border Effects"},
        {Id::chNoEnter, "Startup Screen"},
        {Id::ch3Dto2D, "3D -> 2D"},
        {Id::chEnableComms, "Enable Link-Up"},
        {Id::chExit, "Exit on Launch"},
    };
    for (const auto& [id, caption] : captions) {
        EXPECT_EQ(descriptor(id).caption, caption) << descriptor(id).name;
    }
}

// Each filter choice index must have an entry in kSystemFilters, so the two lengths must be equal.
TEST(OptionTable, EveryFilterChoiceHasItsSystemFilter) {
    const Descriptor& d = descriptor(Id::cbFilter);
    // ASSERT because the sizes are the whole check.
    ASSERT_EQ(d.choices.size(), kSystemFilters.size());
}

} // namespace
} // namespace vodavav
