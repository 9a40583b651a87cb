// The main window's table of controls, which every front end builds its window from: a table
// that is inconsistent in itself would give each of them the same faulty window.

#include "options.h"
#include "windowlayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace vodavav;

namespace {

// Pictures and labels are the only kinds counted here as taking no keyboard focus.
bool takesFocus(ControlKind kind) {
    return kind != ControlKind::Picture && kind != ControlKind::Label;
}

} // namespace

// Row names must be unique, and every option among the first kControlCount descriptors must have
// exactly one non-label row named after it.
TEST(WindowLayout, EveryOptionControlHasOneRowNamedAfterIt) {
    std::set<std::string_view> names;
    std::map<Id, int> rowsPerOption;
    for (const ControlRow& row : mainWindowControls()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        // A label may point at an option, as lblFrameSkip does, without counting as that option's
        // control.
        if (row.option && row.kind != ControlKind::Label) {
            ++rowsPerOption[*row.option];
            EXPECT_EQ(row.name, descriptor(*row.option).name);
        }
    }
    for (const Descriptor& d : descriptors().first<kControlCount>()) {
        // operator[] adds a zero entry for an option that has no row, so the size check that
        // follows also fails if some row binds an option beyond the first kControlCount.
        EXPECT_EQ(rowsPerOption[d.id], 1) << d.name;
    }
    EXPECT_EQ(rowsPerOption.size(), kControlCount);
}

// Bounds are relative to the parent: the main window's rectangle is its client area at the origin,
// and each group box is added as a parent with its own bounds once its row is passed.
TEST(WindowLayout, ControlsLieInsideTheirParents) {
    std::map<std::string_view, Rect> parents{
        {kMainWindowName, {0, 0, kMainClientSize.width, kMainClientSize.height}}};
    for (const ControlRow& row : mainWindowControls()) {
        SCOPED_TRACE(std::string(row.name));
        // Parents come first, so that a walk of the table finds each one built.
        ASSERT_TRUE(parents.contains(row.parent));
        const Rect parent = parents.at(row.parent);
        EXPECT_GE(row.bounds.left, 0);
        EXPECT_GE(row.bounds.top, 0);
        EXPECT_LE(row.bounds.left + row.bounds.width, parent.width);
        EXPECT_LE(row.bounds.top + row.bounds.height, parent.height);
        // Only group boxes become parents; a control naming any other row as its parent fails the
        // check above.
        if (row.kind == ControlKind::GroupBox) {
            parents.emplace(row.name, row.bounds);
        }
    }
}

TEST(WindowLayout, TabOrdersRunFromZeroWithoutGapsInEachParent) {
    std::map<std::string_view, std::set<int>> orders;
    for (const ControlRow& row : mainWindowControls()) {
        SCOPED_TRACE(std::string(row.name));
        if (!takesFocus(row.kind)) {
            EXPECT_EQ(row.tabOrder, kNoTabStop);
            continue;
        }
        // Within each parent, the tab orders of the controls that take focus must be distinct.
        EXPECT_TRUE(orders[row.parent].insert(row.tabOrder).second) << "tab order repeated";
    }
    for (const auto& [parent, taken] : orders) {
        SCOPED_TRACE(std::string(parent));
        EXPECT_EQ(*taken.begin(), 0);
        // A distinct set whose smallest member is 0 and largest is size - 1 has no gaps; for
        // example {0, 2} fails because 2 is not 1.
        EXPECT_EQ(*taken.rbegin(), static_cast<int>(taken.size()) - 1);
        const std::vector<const ControlRow*> stops = tabStopsOf(parent);
        ASSERT_EQ(stops.size(), taken.size());
        for (std::size_t i = 0; i < stops.size(); ++i) {
            // tabStopsOf must list the stops sorted by their tab order.
            EXPECT_EQ(stops[i]->tabOrder, static_cast<int>(i));
        }
    }
    // Keyboard focus starts in the file list.
    EXPECT_EQ(tabStopsOf(kMainWindowName).front()->name, "fileListBox");
}

// Only picture rows carry a drawing, and each of them needs text to serve as its accessible name.
TEST(WindowLayout, PicturesFillWhatShowsThem) {
    for (const ControlRow& row : mainWindowControls()) {
        if (row.kind != ControlKind::Picture) {
            EXPECT_EQ(row.drawing, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(row.drawing, nullptr) << row.name;
        EXPECT_FALSE(row.text.empty()) << row.name << " has no accessible name";
        // Shown from the top left corner: cut at the bottom where the control is shorter, never
        // at the side.
        EXPECT_LE(row.drawing->size.width, row.bounds.width) << row.name;
        EXPECT_GE(row.drawing->size.height, row.bounds.height) << row.name;
    }
    // The splash picture covers the whole borderless window, and so does its control.
    EXPECT_GE(kSplashDrawing.size.width, kSplashClientSize.width);
    EXPECT_GE(kSplashDrawing.size.height, kSplashClientSize.height);
    EXPECT_GE(kImage1Bounds.width, kSplashClientSize.width);
    EXPECT_GE(kImage1Bounds.height, kSplashClientSize.height);
}

// The expected values are (screen - 650) / 2 and (screen - 480) / 2 in integer division, which
// truncates toward zero: 1024 x 768 gives 187 and 144, while 649 x 479 gives -0.5 for both,
// truncated to 0. A smaller screen gives negative places rather than clamped ones.
TEST(WindowLayout, MainWindowIsCentredAsIfItMeasured650By480) {
    struct Case {
        Size screen;
        int left;
        int top;
    };
    for (const Case& c :
         {Case{{1024, 768}, 187, 144}, Case{{640, 480}, -5, 0}, Case{{1280, 1024}, 315, 272},
          Case{{600, 400}, -25, -40}, Case{{649, 479}, 0, 0}}) {
        const Point place = mainWindowPlacement(c.screen);
        EXPECT_EQ(place.left, c.left) << c.screen.width << " x " << c.screen.height;
        EXPECT_EQ(place.top, c.top) << c.screen.width << " x " << c.screen.height;
    }
}

// Looks a control up by name; an unknown name throws std::out_of_range rather than returning an
// empty row.
TEST(WindowLayout, UnknownControlIsRefused) {
    EXPECT_EQ(mainWindowControl("chExit").parent, "GroupBox1");
    EXPECT_THROW(mainWindowControl("chNothing"), std::out_of_range);
}

// The group boxes themselves are absent from the chain; their controls take their place in it,
// between the file list and the drive, directory and filter controls.
TEST(WindowLayout, TabChainRunsThroughTheGroupBoxes) {
    std::vector<std::string_view> chain;
    for (const ControlRow* row : tabChain()) {
        chain.push_back(row->name);
    }
    const std::vector<std::string_view> expected{"fileListBox",
                                                 "cbResMode",
                                                 "rgVsync",
                                                 "rgVideoMode",
                                                 "tbFrameSkip",
                                                 "chVESADetection",
                                                 "chVideoCache",
                                                 "chBorderRaster",
                                                 "chPalRaster",
                                                 "chSpriteCollision",
                                                 "chLCDPersistence",
                                                 "rgEmuMode",
                                                 "rgController",
                                                 "cbJoySensitivity",
                                                 "cbSNESPort",
                                                 "chEnableComms",
                                                 "cbCommPort",
                                                 "rgClientServer",
                                                 "chMMX",
                                                 "chPentium",
                                                 "chSound",
                                                 "chNoEnter",
                                                 "chSpeaker",
                                                 "chJapanese",
                                                 "chCPUGraph",
                                                 "chPSGGraph",
                                                 "ch3D",
                                                 "ch3Dto2D",
                                                 "btnVEMOXEXE",
                                                 "chExit",
                                                 "driveComboBox",
                                                 "directoryListBox",
                                                 "cbFilter"};
    EXPECT_EQ(chain, expected);
}

// stackedFromTop lists a parent's rows from the topmost down, so within GroupBox1 the later rows
// come first.
TEST(WindowLayout, LaterRowsLieOnTopAndPicturesAndLabelsBeneathAll) {
    std::vector<std::string_view> stacked;
    for (const ControlRow* row : stackedFromTop("GroupBox1")) {
        stacked.push_back(row->name);
    }
    EXPECT_EQ(stacked, (std::vector<std::string_view>{"chExit", "btnVEMOXEXE", "btnExit"}));
    const std::vector<const ControlRow*> main = stackedFromTop(kMainWindowName);
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main.front()->name, "GroupBox1");
    EXPECT_EQ(main.back()->name, "btnLAUNCH");
}

// Only the four rows in the map carry an action; every other row must carry ButtonAction::None.
TEST(WindowLayout, ButtonsNameTheirActionAndTheFrameSkipLabelItsOption) {
    const std::map<std::string_view, ButtonAction> actions{
        {"btnLAUNCH", ButtonAction::Launch},
        {"btnExit", ButtonAction::Exit},
        {"imgAbout", ButtonAction::About},
        {"btnVEMOXEXE", ButtonAction::SetEmulatorPath},
    };
    for (const ControlRow& row : mainWindowControls()) {
        const auto action = actions.find(row.name);
        EXPECT_EQ(row.action, action == actions.end() ? ButtonAction::None : action->second)
            << row.name;
    }
    // labelShowing finds the label that shows an option, and returns null for an option without
    // one.
    ASSERT_NE(labelShowing(Id::tbFrameSkip), nullptr);
    EXPECT_EQ(labelShowing(Id::tbFrameSkip)->name, "lblFrameSkip");
    EXPECT_EQ(labelShowing(Id::chSound), nullptr);
}
