#pragma once

#include "drawings.h"
#include "geometry.h"
#include "options.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vodavav {

// The main window as data: every control with its place, its texts and its tab order, and the
// window's own constants. Each front end builds its window by walking this table; the tests
// check the windows against it.

inline constexpr std::string_view kMainWindowName = "VemoxMain";
inline constexpr std::string_view kMainWindowCaption = "vodavav";
inline constexpr Size kMainClientSize{644, 453};
// The window is placed as if it measured this, not by its own size.
inline constexpr Size kMainPlacementSize{650, 480};
inline constexpr int kFileEntryHeight = 13;
inline constexpr int kDirectoryEntryHeight = 16;
// How far each level of the directory list is indented.
inline constexpr int kFolderIndentStep = 8;
inline constexpr Rgb kWindowColour{0, 79, 117};
inline constexpr Rgb kListColour{0, 105, 155};

inline constexpr std::string_view kSplashWindowName = "frmSplash";
inline constexpr std::string_view kSplashCaption = "splach screen";
inline constexpr Size kSplashClientSize{288, 344};
// Larger than the window: the splash drawing shows from its top left corner.
inline constexpr Rect kImage1Bounds{0, 0, 313, 393};

enum class ControlKind {
    Picture,       // one of our drawings, clickable
    DriveList,     // the mounted file systems
    DirectoryList, // the current directory's ancestors and subdirectories
    FileList,      // the ROMs of the current directory under the filter
    DropDownList,
    Label,
    GroupBox,
    RadioGroup,
    CheckBox,
    TrackBar,
    PushButton,
};

// The colours a control is painted in.
enum class Colours {
    Window,   // white text on the window's colour
    List,     // white text on the lists' colour
    Platform, // the platform's own, as a freshly made control has them
};

inline constexpr int kNoTabStop = -1;

// What a click on a button or a clickable picture does.
enum class ButtonAction {
    None,
    Launch,          // btnLAUNCH
    Exit,            // btnExit
    About,           // imgAbout
    SetEmulatorPath, // btnVEMOXEXE
};

struct ControlRow {
    std::string_view name;
    ControlKind kind;
    std::string_view parent; // kMainWindowName or a group box
    // Left and top inside the parent; labels size themselves to their text, from this place.
    Rect bounds;
    // Group box titles, label texts, the push button's caption, a picture's accessible name.
    std::string_view text;
    // The option the control holds, which brings its caption and choices; a label with an option
    // shows that option's own text (the frame-skip label).
    std::optional<Id> option;
    int tabOrder; // inside the parent, from 0; kNoTabStop for controls that take no focus
    Colours colours;
    int columns;                      // of a radio group
    const Drawing* drawing = nullptr; // of a picture
    ButtonAction action = ButtonAction::None;
};

// Every control of the main window, parents before their children.
std::span<const ControlRow> mainWindowControls();

// The row of a control; throws std::out_of_range for a name the table does not hold.
const ControlRow& mainWindowControl(std::string_view name);

// The children of a parent that take the focus, in their tab order.
std::vector<const ControlRow*> tabStopsOf(std::string_view parent);

// Every control that takes the focus, in the order Tab visits them: the window's tab stops in
// their order, a group box standing for its own tab stops in theirs. A radio group is one entry;
// its front end decides how its buttons take the focus.
std::vector<const ControlRow*> tabChain();

// The children of a parent from the topmost down. Where controls overlap, the later one in the
// table lies on top; pictures and labels lie beneath all the others, where they overlap by a
// pixel, in the table's order.
std::vector<const ControlRow*> stackedFromTop(std::string_view parent);

// The label that shows an option's own text (the frame-skip label); none for other options.
const ControlRow* labelShowing(Id option);

// Where a radio group's buttons go inside a box of this size, in their order: below the caption
// line, in columns of equal width filled one after the other, rows of equal height, the rows'
// spare pixels split above and below. Rows can be lower than a line of text: each button then
// reaches down into the next row, so that its caption keeps the descenders of "g", "j" and "y";
// the next button lies over that strip, but its caption starts lower, below the line's leading.
std::vector<Rect> radioButtonPlaces(Size box, int count, int columns, int textHeight);

// Where the main window goes on a screen of this size: centred as if it measured
// kMainPlacementSize, each coordinate rounded towards zero (so it may be negative).
Point mainWindowPlacement(Size screen);

} // namespace vodavav
