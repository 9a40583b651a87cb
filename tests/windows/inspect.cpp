// Tells the end-to-end tests what Windows (here Wine) knows of the windows on the desktop, which
// the X server cannot tell them: every top-level window (shown or hidden) with its class, title,
// place, styles, owner, the focus and active window of its thread, and every window inside it
// with its class, id, text and place; and the screen's size and the foreground window. Printed
// as one JSON object on standard output, in UTF-8.
// Rectangles are [left, top, right, bottom] on the screen, in device pixels.
#include "wintext.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string quoted(std::wstring_view wide) {
    std::string out = "\"";
    for (const char c : vodavav::utf8Text(wide)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::wstring classOf(HWND window) {
    wchar_t name[256];
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The text the window itself gives when asked (an edit field's contents, a drop-down list's
// choice), not only its caption; a window that does not answer within a second gives none.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) ==
        0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (::SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                              reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 1000,
                              &got) == 0) {
        return {};
    }
    text.resize(std::min<std::size_t>(got, length));
    return text;
}

std::string handle(HWND window) {
    return std::to_string(reinterpret_cast<UINT_PTR>(window));
}

std::string rectOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    std::string out = "[";
    for (const LONG side : {r.left, r.top, r.right, r.bottom}) {
        out += out.size() > 1 ? ", " : "";
        out += std::to_string(side);
    }
    return out + "]";
}

// What every window has, as the first members of its object.
void common(std::string& out, HWND window) {
    out += "\"handle\": ";
    out += handle(window);
    out += ", \"class\": ";
    out += quoted(classOf(window));
    out += ", \"text\": ";
    out += quoted(textOf(window));
    out += ", \"visible\": ";
    out += ::IsWindowVisible(window) ? "true" : "false";
    out += ", \"enabled\": ";
    out += ::IsWindowEnabled(window) ? "true" : "false";
    out += ", \"rect\": ";
    out += rectOf(window);
    out += ", \"style\": ";
    out += std::to_string(::GetWindowLongW(window, GWL_STYLE));
    out += ", \"exStyle\": ";
    out += std::to_string(::GetWindowLongW(window, GWL_EXSTYLE));
}

void child(std::string& out, HWND window) {
    out += "{";
    common(out, window);
    out += ", \"id\": ";
    out += std::to_string(::GetDlgCtrlID(window));
    out += ", \"parent\": ";
    out += handle(::GetParent(window));
    const std::wstring name = classOf(window);
    if (name == L"ListBox") {
        out += ", \"count\": ";
        out += std::to_string(::SendMessageW(window, LB_GETCOUNT, 0, 0));
        out += ", \"selection\": ";
        out += std::to_string(::SendMessageW(window, LB_GETCURSEL, 0, 0));
    } else if (name == L"Button") {
        out += ", \"check\": ";
        out += std::to_string(::SendMessageW(window, BM_GETCHECK, 0, 0));
    }
    out += "}";
}

BOOL CALLBACK collect(HWND window, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

void topLevel(std::string& out, HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread);
    out += "{";
    common(out, window);
    out += ", \"client\": [";
    out += std::to_string(client.right);
    out += ", ";
    out += std::to_string(client.bottom);
    out += "], \"owner\": ";
    out += handle(::GetWindow(window, GW_OWNER));
    out += ", \"focus\": ";
    out += handle(thread.hwndFocus);
    out += ", \"active\": ";
    out += handle(thread.hwndActive);
    out += ", \"children\": [";
    std::vector<HWND> children;
    ::EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&children));
    for (std::size_t i = 0; i < children.size(); ++i) {
        out += i > 0 ? ", " : "";
        child(out, children[i]);
    }
    out += "]}";
}

} // namespace

int main() {
    // Places in device pixels, whatever the screen's density.
    ::SetProcessDPIAware();
    std::vector<HWND> windows;
    ::EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    std::string out = "{\"foreground\": ";
    out += handle(::GetForegroundWindow());
    out += ", \"screen\": [";
    out += std::to_string(::GetSystemMetrics(SM_CXSCREEN));
    out += ", ";
    out += std::to_string(::GetSystemMetrics(SM_CYSCREEN));
    out += "], \"windows\": [\n";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        out += i > 0 ? ",\n" : "";
        topLevel(out, windows[i]);
    }
    out += "\n]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
