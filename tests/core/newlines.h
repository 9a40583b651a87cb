#pragma once

#include "systemfiles.h"

#include <string>
#include <string_view>

namespace vodavav::test {

// The text with each LF written as the system ends the lines of a new file (CRLF on Windows).
inline std::string inNewFileLines(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += systemLineEnding();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace vodavav::test
