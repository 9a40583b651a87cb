// write_window_layout FILE
//
// Writes the main window's table of controls and the windows' constants as JSON, for the
// end-to-end tests, which drive the real window by its coordinates. Run by the build.
#include "drawings.h"
#include "windowlayout.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace vodavav;

// Puts a backslash before each double quote and backslash and wraps the whole in quotes, so a"b
// becomes "a\"b"; every other character passes through as it is.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Built piece by piece: MinGW's GCC 12 warns falsely on a literal + std::string.
std::string numbers(std::initializer_list<int> values) {
    std::string out = "[";
    for (const int value : values) {
        // The separator goes before every value but the first, since until then the string holds
        // only "[": {3, 4} gives "[3, 4]".
        out += out.size() > 1 ? ", " : "";
        out += std::to_string(value);
    }
    out += "]";
    return out;
}

std::string size(Size s) {
    return numbers({s.width, s.height});
}

// A rectangle as [left, top, width, height].
std::string rect(Rect r) {
    return numbers({r.left, r.top, r.width, r.height});
}

// The JSON is written by hand in a fixed key order; each control carries only its name, its parent
// and its bounds, which are inside the parent, not the window.
std::string layout() {
    std::ostringstream out;
    out << "{\n"
        << "  \"main\": {\"name\": " << quoted(kMainWindowName)
        << ", \"caption\": " << quoted(kMainWindowCaption)
        << ", \"client\": " << size(kMainClientSize)
        << ", \"placedAs\": " << size(kMainPlacementSize)
        << ", \"fileEntryHeight\": " << kFileEntryHeight
        << ", \"directoryEntryHeight\": " << kDirectoryEntryHeight << "},\n"
        << "  \"splash\": {\"caption\": " << quoted(kSplashCaption)
        << ", \"client\": " << size(kSplashClientSize) << "},\n"
        << "  \"iconSides\": [";
    for (std::size_t i = 0; i < kIconSides.size(); ++i) {
        out << (i > 0 ? ", " : "") << kIconSides[i];
    }
    out << "],\n"
        << "  \"settingCount\": " << kSettingCount << ",\n"
        << "  \"controls\": [\n";
    const auto rows = mainWindowControls();
    // No comma after the last control, which JSON would reject.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << "    {\"name\": " << quoted(rows[i].name)
            << ", \"parent\": " << quoted(rows[i].parent)
            << ", \"bounds\": " << rect(rows[i].bounds) << "}"
            << (i + 1 < rows.size() ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return out.str();
}

} // namespace

int main(int argc, char* argv[]) {
    // Exit code 2 for wrong usage, 1 for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_window_layout FILE\n");
        return 2;
    }
    // Binary keeps each "\n" as it is on every platform; truncation replaces an earlier table
    // instead of appending to it.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << layout();
    // A file that failed to open fails every write as well, so this one check after flushing
    // catches both.
    if (!file.flush()) {
        std::fprintf(stderr, "write_window_layout: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
