/*
 * Keeps dependent options consistent: each reaction reads one control from the OptionSet and sets
 * the value or enabled state of the controls that depend on it, and react picks the reaction by
 * Id. Checking a box locks its dependents; unchecking only unlocks them, so values that were
 * forced stay as they are.
 */
#include "interlocks.h"

#include "optionset.h"

namespace vodavav::interlocks {

void chPalRasterClick(OptionSet& options) {
    if (options.checked(Id::chPalRaster)) {
        options.setValue(Id::rgVideoMode, 1);
        options.setEnabled(Id::rgVideoMode, false);
    } else {
        // Only the lock is lifted; the video mode keeps the value 1 set when the box was checked.
        options.setEnabled(Id::rgVideoMode, true);
    }
}

void chBorderRasterClick(OptionSet& options) {
    // Sets the video mode itself instead of calling chPalRasterClick, so both locks are in place
    // at once.
    if (options.checked(Id::chBorderRaster)) {
        options.setValue(Id::rgVideoMode, 1);
        options.setEnabled(Id::rgVideoMode, false);
        options.setChecked(Id::chPalRaster, true);
        options.setEnabled(Id::chPalRaster, false);
    } else {
        // Palette effects stay on, and keep the video mode forced, until unchecked by hand.
        options.setEnabled(Id::chPalRaster, true);
    }
}

void chPSGGraphClick(OptionSet& options) {
    if (options.checked(Id::chPSGGraph)) {
        options.setChecked(Id::chVideoCache, false);
        options.setEnabled(Id::chVideoCache, false);
    } else {
        options.setEnabled(Id::chVideoCache, true);
    }
}

// Both enabled states are worked out from the current value each time; any other controller
// disables both.
void rgControllerClick(OptionSet& options) {
    const int controller = options.value(Id::rgController);
    options.setEnabled(Id::cbJoySensitivity, controller == kJoystickController);
    options.setEnabled(Id::cbSNESPort, controller == kSnesPadController);
}

void chEnableCommsClick(OptionSet& options) {
    const bool on = options.checked(Id::chEnableComms);
    options.setEnabled(Id::rgClientServer, on);
    options.setEnabled(Id::cbCommPort, on);
}

void tbFrameSkipChange(OptionSet& options) {
    options.setFrameSkipLabel(options.value(Id::tbFrameSkip));
}

void react(OptionSet& options, Id id) {
    switch (id) {
    case Id::chPalRaster:
        chPalRasterClick(options);
        break;
    case Id::chBorderRaster:
        chBorderRasterClick(options);
        break;
    case Id::chPSGGraph:
        chPSGGraphClick(options);
        break;
    case Id::rgController:
        rgControllerClick(options);
        break;
    case Id::chEnableComms:
        chEnableCommsClick(options);
        break;
    case Id::tbFrameSkip:
        tbFrameSkipChange(options);
        break;
    // Ids with no reaction do nothing.
    default:
        break;
    }
}

} // namespace vodavav::interlocks
