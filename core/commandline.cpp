/*
 * Turns an OptionSet into the emulator's switches and the full command that starts it. A fixed
 * table pairs each option id with a rule and, for some rows, a condition on another option.
 * switches() walks that table in order and asks switchText() for each row's text.
 * buildCommandLine() appends those texts to the emulator and ROM paths and also splits them into
 * separate arguments.
 */
#include "commandline.h"

#include "optionset.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace vodavav {

namespace {

using sv = std::string_view;

// Text appended for each choice of a choice option; an empty text appends nothing.
constexpr std::array<sv, 6> kRes{"", " -res 1", " -res 2", " -res 4", " -res 6", " -res 8"};
// Indexed by the option's value, as kRes is; index 0 appends nothing.
constexpr std::array<sv, 3> kVsync{"", " -vsync", " -truevsync"};
constexpr std::array<sv, 3> kVideoMode{"", " -line", " -block"};
constexpr std::array<sv, 6> kEmuMode{"", " -sms", " -gg", " -sg1000", " -sc3000", " -coleco"};
constexpr std::array<sv, 7> kController{"",           " -lightgun", " -joy",    " -paddle",
                                        " -mousepad", " -nomouse",  " -snespad"};
// This table has no empty entry: with the link enabled, value 0 gives " -server" and value 1 gives
// " -client".
constexpr std::array<sv, 2> kClientServer{" -server", " -client"};

enum class Rule {
    Choice,    // the text of the chosen choice
    Checked,   // the text when checked
    Unchecked, // the text when not checked
    Number,    // the text, a blank and the value plus `added`, from the value `lowest` up
};

// A switch counts only while another option holds a value.
struct Condition {
    Id id;
    int value;
};

// One table row. Checked, Unchecked and Number use text; only Choice uses choices; only Number
// uses lowest and added.
struct Switch {
    Id id;
    Rule rule;
    sv text;
    std::span<const sv> choices;
    int lowest;
    int added;
    // When set, the row is dropped unless the other option holds exactly the given value.
    std::optional<Condition> when;
};

constexpr Switch choice(Id id, std::span<const sv> texts, std::optional<Condition> when = {}) {
    return {id, Rule::Choice, {}, texts, 0, 0, when};
}
constexpr Switch ifChecked(Id id, sv text) {
    return {id, Rule::Checked, text, {}, 0, 0, {}};
}
constexpr Switch unlessChecked(Id id, sv text) {
    return {id, Rule::Unchecked, text, {}, 0, 0, {}};
}
// A list's choice counted from 1.
constexpr Switch position(Id id, sv text, Condition when) {
    // With lowest 0 and added 1, value 0 gives e.g. " -joysens 1"; a negative value appends
    // nothing.
    return {id, Rule::Number, text, {}, 0, 1, when};
}

constexpr Condition kJoystick{Id::rgController, kJoystickController};
constexpr Condition kSnesPad{Id::rgController, kSnesPadController};
constexpr Condition kLinkUp{Id::chEnableComms, 1};

// Every switch, in the emulator's fixed order.
constexpr auto kSwitches = std::to_array<Switch>({
    choice(Id::cbResMode, kRes),
    unlessChecked(Id::chVESADetection, " -novesa"),
    ifChecked(Id::chSpriteCollision, " -sprcol"),
    unlessChecked(Id::chVideoCache, " -nocache"),
    ifChecked(Id::chPalRaster, " -palraster"),
    ifChecked(Id::chBorderRaster, " -border"),
    ifChecked(Id::chLCDPersistence, " -lcd"),
    choice(Id::rgVsync, kVsync),
    choice(Id::rgVideoMode, kVideoMode),
    {Id::tbFrameSkip, Rule::Number, " -frame", {}, 1, 0, {}},
    choice(Id::rgEmuMode, kEmuMode),
    choice(Id::rgController, kController),
    position(Id::cbJoySensitivity, " -joysens", kJoystick),
    position(Id::cbSNESPort, " -lpt", kSnesPad),
    unlessChecked(Id::chMMX, " -nommx"),
    unlessChecked(Id::chPentium, " -nopentium"),
    unlessChecked(Id::chNoEnter, " -noenter"),
    unlessChecked(Id::chSound, " -nosound"),
    ifChecked(Id::chSpeaker, " -speaker"),
    ifChecked(Id::chJapanese, " -jap"),
    ifChecked(Id::chCPUGraph, " -cpugraph"),
    ifChecked(Id::chPSGGraph, " -psggraph"),
    ifChecked(Id::ch3D, " -3d"),
    ifChecked(Id::ch3Dto2D, " -2d"),
    choice(Id::rgClientServer, kClientServer, kLinkUp),
    position(Id::cbCommPort, " -com", kLinkUp),
});

// The switch's text for the current options; empty when it appends nothing.
std::string switchText(const Switch& s, const OptionSet& o) {
    // The condition is checked before the row's own value, so an unmet condition wins over every
    // rule.
    if (s.when && o.value(s.when->id) != s.when->value) {
        return {};
    }
    const int value = o.value(s.id);
    switch (s.rule) {
    case Rule::Choice:
        // A value outside the table, whether negative or too large, appends nothing instead of
        // indexing past the end.
        return value >= 0 && static_cast<std::size_t>(value) < s.choices.size()
                   ? std::string(s.choices[static_cast<std::size_t>(value)])
                   : std::string();
    case Rule::Checked:
        return value != 0 ? std::string(s.text) : std::string();
    case Rule::Unchecked:
        return value == 0 ? std::string(s.text) : std::string();
    case Rule::Number:
        // The frame skip row has lowest 1 and added 0, so value 0 appends nothing and value 3
        // gives " -frame 3".
        return value >= s.lowest ? std::string(s.text) + " " + std::to_string(value + s.added)
                                 : std::string();
    }
    // Reached only for a rule value outside the enum.
    return {};
}

} // namespace

// Empty texts are left out, so the result holds only the switches that apply, in table order.
std::vector<std::string> switches(const OptionSet& options) {
    std::vector<std::string> out;
    for (const Switch& s : kSwitches) {
        if (std::string text = switchText(s, options); !text.empty()) {
            out.push_back(std::move(text));
        }
    }
    return out;
}

CommandLine buildCommandLine(const OptionSet& options, const std::string& emulatorPath,
                             const std::string& romPath) {
    CommandLine line;
    // The paths go in whole and unsplit, so a path with blanks stays one argument; only the text
    // joins them with a blank.
    line.arguments = {emulatorPath, romPath};
    line.text = emulatorPath + " " + romPath;
    for (const std::string& s : switches(options)) {
        line.text += s;
        // Each switch is its words: " -res 1" gives "-res" and "1".
        std::size_t pos = 0;
        while (pos < s.size()) {
            // Leading blanks are skipped; a text of only blanks adds no argument.
            const std::size_t start = s.find_first_not_of(' ', pos);
            if (start == std::string::npos) {
                break;
            }
            // With no blank after the word, end is npos: substr takes the rest and pos becomes
            // npos, which ends the loop.
            const std::size_t end = s.find(' ', start);
            line.arguments.push_back(s.substr(start, end - start));
            pos = end;
        }
    }
    return line;
}

} // namespace vodavav
