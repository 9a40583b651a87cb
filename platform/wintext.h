#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The core keeps text in UTF-8; Windows speaks UTF-16. Every call of the system goes through
// these at the boundary.

namespace vodavav {

std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

// A path for the W functions: UTF-16, and past MAX_PATH given the "\\?\" form that lifts the
// limit.
std::wstring widePath(std::string_view utf8);
// A path the system handed back, without a "\\?\" it may carry.
std::string utf8Path(std::wstring_view wide);

// The system's message for an error code, in one line without its final period.
std::string systemMessage(unsigned long error);

// The category of the system's error codes, its messages those of systemMessage.
const std::error_category& windowsCategory();

} // namespace vodavav
