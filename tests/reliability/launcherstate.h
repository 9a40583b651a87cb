#pragma once

#include "launcher.h"

#include <string>

namespace vodavav::reliability {

// Everything a run of the launcher carries from its settings, one "name=value" line each:
// every setting, every enabled flag and the labels. Two launchers in the same state give the
// same text, and a difference reads as a diff.
std::string stateOf(const Launcher& launcher);

// Whether every value is one its control can hold.
std::string valuesOutsideTheirDomain(const Launcher& launcher);

} // namespace vodavav::reliability
