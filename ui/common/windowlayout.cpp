/*
 * Holds the main window's controls in one static table, built on first use, and answers questions
 * about it: lookup by name, tab order, stacking, labels, radio-button places and window placement.
 * Each row names its parent, and group boxes are the parents of the controls inside them, so tab
 * order and stacking are worked out per parent. The helpers fill the row fields for each kind of
 * control.
 */
#include "windowlayout.h"

#include "launcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vodavav {

namespace {

using sv = std::string_view;

constexpr sv kMain = kMainWindowName;

// A control that holds an option is named after it.
ControlRow option(Id id, ControlKind kind, sv parent, Rect bounds, int tab,
                  Colours colours = Colours::Window, int columns = 1) {
    // Option rows carry no text of their own and take their name from the option's descriptor.
    return {descriptor(id).name, kind, parent, bounds, {}, id, tab, colours, columns};
}

ControlRow check(Id id, sv parent, Rect bounds, int tab) {
    return option(id, ControlKind::CheckBox, parent, bounds, tab);
}

ControlRow radio(Id id, sv parent, Rect bounds, int tab, int columns = 1) {
    return option(id, ControlKind::RadioGroup, parent, bounds, tab, Colours::Window, columns);
}

// The small lists inside the group boxes keep the platform's colours.
ControlRow smallList(Id id, sv parent, Rect bounds, int tab) {
    return option(id, ControlKind::DropDownList, parent, bounds, tab, Colours::Platform);
}

// These labels take no tab stop and belong to no option; the one label that shows an option's text
// is written out in full in the table.
ControlRow label(sv name, sv parent, Rect bounds, sv text) {
    return {name,         ControlKind::Label, parent,          bounds, text,
            std::nullopt, kNoTabStop,         Colours::Window, 1};
}

ControlRow groupBox(sv name, sv parent, Rect bounds, sv title, int tab) {
    return {name, ControlKind::GroupBox, parent, bounds, title, std::nullopt,
            tab,  Colours::Window,       1};
}

// The row keeps the drawing's address and the action a click runs; the text serves as the
// accessible name.
ControlRow picture(sv name, sv parent, Rect bounds, sv accessibleName, const Drawing& drawing,
                   ButtonAction action) {
    return {name,       ControlKind::Picture, parent, bounds,   accessibleName, std::nullopt,
            kNoTabStop, Colours::Window,      1,      &drawing, action};
}

// All three browser lists sit on the main window and use the list colours.
ControlRow browser(sv name, ControlKind kind, Rect bounds, int tab) {
    return {name, kind, kMain, bounds, {}, std::nullopt, tab, Colours::List, 1};
}

// A function-local static, built on the first call and never changed, so the pointers other
// functions return into it stay valid. Tab numbers count within each parent: on the main window
// the file list's 0 comes before the group boxes and the radio group (1 to 6), then the drive
// list, the directory list and the filter (7 to 9).
const std::vector<ControlRow>& table() {
    static const std::vector<ControlRow> rows{
        picture("imgAbout", kMain, {6, 8, 145, 161}, "About", kLogoDrawing, ButtonAction::About),
        browser("driveComboBox", ControlKind::DriveList, {148, 16, 173, 19}, 7),
        browser("directoryListBox", ControlKind::DirectoryList, {148, 34, 173, 113}, 8),
        option(Id::cbFilter, ControlKind::DropDownList, kMain, {148, 146, 173, 21}, 9,
               Colours::List),
        label("lblNumberOfRoms", kMain, {20, 172, 301, 13}, kCountLabelText),
        browser("fileListBox", ControlKind::FileList, {18, 186, 305, 211}, 0),
        picture("btnLAUNCH", kMain, {98, 396, 141, 41}, "LAUNCH", kLaunchDrawing,
                ButtonAction::Launch),
        groupBox("gbVideo", kMain, {328, 14, 305, 135}, " Video Settings ", 1),
        radio(Id::rgEmuMode, kMain, {328, 154, 305, 49}, 2, 3),
        groupBox("GroupBox2", kMain, {328, 208, 185, 125}, " Controller Settings ", 3),
        groupBox("gbComm", kMain, {520, 208, 113, 125}, " Comms Settings ", 4),
        groupBox("gbMisc", kMain, {328, 338, 185, 97}, " Miscelaneous Options ", 5),
        groupBox("GroupBox1", kMain, {520, 338, 113, 97}, " DEZOVE Options ", 6),

        smallList(Id::cbResMode, "gbVideo", {8, 15, 191, 21}, 0),
        radio(Id::rgVsync, "gbVideo", {8, 40, 95, 57}, 1),
        radio(Id::rgVideoMode, "gbVideo", {106, 40, 93, 57}, 2),
        {"lblFrameSkip",
         ControlKind::Label,
         "gbVideo",
         {12, 100, 97, 13},
         {},
         Id::tbFrameSkip,
         kNoTabStop,
         Colours::Window,
         1},
        option(Id::tbFrameSkip, ControlKind::TrackBar, "gbVideo", {6, 112, 191, 20}, 3),
        check(Id::chVESADetection, "gbVideo", {204, 14, 97, 17}, 4),
        check(Id::chVideoCache, "gbVideo", {204, 33, 97, 17}, 5),
        check(Id::chBorderRaster, "gbVideo", {204, 51, 97, 17}, 6),
        check(Id::chPalRaster, "gbVideo", {204, 70, 93, 17}, 7),
        check(Id::chSpriteCollision, "gbVideo", {204, 88, 97, 17}, 8),
        check(Id::chLCDPersistence, "gbVideo", {204, 107, 97, 17}, 9),

        radio(Id::rgController, "GroupBox2", {6, 14, 105, 105}, 0),
        label("lblJoySensitivity", "GroupBox2", {114, 28, 66, 13}, "Joy Sensitivity"),
        smallList(Id::cbJoySensitivity, "GroupBox2", {144, 44, 33, 21}, 1),
        label("lblSNESPort", "GroupBox2", {127, 72, 51, 13}, "SNES Port"),
        smallList(Id::cbSNESPort, "GroupBox2", {144, 88, 33, 21}, 2),

        check(Id::chEnableComms, "gbComm", {10, 22, 93, 17}, 0),
        label("Label1", "gbComm", {10, 46, 51, 13}, "Comm Port"),
        smallList(Id::cbCommPort, "gbComm", {66, 42, 33, 21}, 1),
        radio(Id::rgClientServer, "gbComm", {9, 68, 95, 51}, 2),

        check(Id::chMMX, "gbMisc", {8, 14, 121, 17}, 0),
        check(Id::chPentium, "gbMisc", {8, 30, 121, 17}, 1),
        check(Id::chSound, "gbMisc", {8, 46, 121, 17}, 2),
        check(Id::chNoEnter, "gbMisc", {8, 62, 121, 17}, 3),
        check(Id::chSpeaker, "gbMisc", {8, 78, 89, 17}, 4),
        check(Id::chJapanese, "gbMisc", {104, 14, 73, 17}, 5),
        check(Id::chCPUGraph, "gbMisc", {104, 30, 73, 17}, 6),
        check(Id::chPSGGraph, "gbMisc", {104, 46, 73, 17}, 7),
        check(Id::ch3D, "gbMisc", {104, 62, 65, 17}, 8),
        check(Id::ch3Dto2D, "gbMisc", {104, 78, 73, 17}, 9),

        {"btnVEMOXEXE",
         ControlKind::PushButton,
         "GroupBox1",
         {14, 18, 89, 17},
         "Set Vemox Path",
         std::nullopt,
         0,
         Colours::Platform,
         1,
         nullptr,
         ButtonAction::SetEmulatorPath},
        check(Id::chExit, "GroupBox1", {10, 36, 93, 17}, 1),
        picture("btnExit", "GroupBox1", {24, 52, 73, 41}, "EXIT", kExitDrawing, ButtonAction::Exit),
    };
    return rows;
}

} // namespace

std::span<const ControlRow> mainWindowControls() {
    return table();
}

// A linear search in which the first row with the name wins; an unknown name throws out_of_range
// instead of returning an empty row.
const ControlRow& mainWindowControl(std::string_view name) {
    const std::vector<ControlRow>& rows = table();
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const ControlRow& r) { return r.name == name; });
    if (row == rows.end()) {
        throw std::out_of_range("no control named " + std::string(name));
    }
    return *row;
}

// Only the parent's direct children with a tab stop are kept. std::sort is not stable, so rows
// with equal numbers may come in either order.
std::vector<const ControlRow*> tabStopsOf(std::string_view parent) {
    std::vector<const ControlRow*> stops;
    for (const ControlRow& row : table()) {
        if (row.parent == parent && row.tabOrder != kNoTabStop) {
            stops.push_back(&row);
        }
    }
    std::sort(stops.begin(), stops.end(),
              [](const ControlRow* a, const ControlRow* b) { return a->tabOrder < b->tabOrder; });
    return stops;
}

namespace {

// A group box is not a stop itself, and its children's stops are put in its place. E.g. the main
// window's chain runs fileListBox, then cbResMode, rgVsync, rgVideoMode, tbFrameSkip and gbVideo's
// checks, then rgEmuMode.
void chainTabStops(std::string_view parent, std::vector<const ControlRow*>& chain) {
    for (const ControlRow* row : tabStopsOf(parent)) {
        if (row->kind == ControlKind::GroupBox) {
            chainTabStops(row->name, chain);
        } else {
            chain.push_back(row);
        }
    }
}

} // namespace

std::vector<const ControlRow*> tabChain() {
    std::vector<const ControlRow*> chain;
    chainTabStops(kMainWindowName, chain);
    return chain;
}

// The parent's other controls come first, the last table row topmost. Pictures and labels follow
// beneath them in table order.
std::vector<const ControlRow*> stackedFromTop(std::string_view parent) {
    std::vector<const ControlRow*> above;
    std::vector<const ControlRow*> beneath;
    for (const ControlRow& row : table()) {
        if (row.parent == parent) {
            const bool under = row.kind == ControlKind::Picture || row.kind == ControlKind::Label;
            (under ? beneath : above).push_back(&row);
        }
    }
    std::reverse(above.begin(), above.end());
    above.insert(above.end(), beneath.begin(), beneath.end());
    return above;
}

// Only lblFrameSkip has an option in this table, so only tbFrameSkip finds a label here, and every
// other option gets null.
const ControlRow* labelShowing(Id option) {
    for (const ControlRow& row : table()) {
        if (row.kind == ControlKind::Label && row.option == option) {
            return &row;
        }
    }
    return nullptr;
}

// Fills the columns top to bottom. E.g. a box of 305 x 49 with 3 buttons in 3 columns and a text
// height of 13 gives one button per column. The columns are 98 wide, spare is 31, the rows start
// at 14, and the buttons are 31 high at lefts 8, 106 and 204.
std::vector<Rect> radioButtonPlaces(Size box, int count, int columns, int textHeight) {
    std::vector<Rect> places;
    // This return also keeps the divisions below from dividing by zero.
    if (count <= 0 || columns <= 0) {
        return places;
    }
    const int perColumn = (count + columns - 1) / columns;
    const int columnWidth = (box.width - 10) / columns;
    const int spare = box.height - textHeight - 5;
    const int rowHeight = spare / perColumn;
    // What is left of spare after the whole rows is split, with half of it placed above the first
    // row.
    const int top = textHeight + 1 + (spare % perColumn) / 2;
    // A button is never shorter than its text, even where that makes it reach into the next row.
    const int buttonHeight = std::max(rowHeight, textHeight);
    for (int i = 0; i < count; ++i) {
        places.push_back({(i / perColumn) * columnWidth + 8, (i % perColumn) * rowHeight + top,
                          columnWidth, buttonHeight});
    }
    return places;
}

// Integer halves centre the placement size; a screen smaller than that size gives negative
// coordinates.
Point mainWindowPlacement(Size screen) {
    return {(screen.width - kMainPlacementSize.width) / 2,
            (screen.height - kMainPlacementSize.height) / 2};
}

} // namespace vodavav
