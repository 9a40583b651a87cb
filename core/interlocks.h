#pragma once

#include "options.h"

namespace vodavav {

class OptionSet;

// The reactions that keep the options consistent. Each runs right after its control's value
// really changed, and only then.
namespace interlocks {

// Palette effects force line-by-line video and hold the video mode there.
void chPalRasterClick(OptionSet& options);
// Border effects force palette effects and line-by-line video, and hold palette effects on.
void chBorderRasterClick(OptionSet& options);
// The PSG graph turns the video cache off and holds it there.
void chPSGGraphClick(OptionSet& options);
// The joystick sensitivity and the SNES port apply only to their own controller.
void rgControllerClick(OptionSet& options);
// The link-up's role and port apply only with link-up on.
void chEnableCommsClick(OptionSet& options);
// The frame-skip label follows the slider.
void tbFrameSkipChange(OptionSet& options);

// Runs the reaction that belongs to id, if it has one.
void react(OptionSet& options, Id id);

} // namespace interlocks
} // namespace vodavav
