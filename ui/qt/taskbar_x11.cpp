/*
 * Adds the skip-taskbar and skip-pager states to a window's X11 _NET_WM_STATE property. The atoms
 * are interned together, the current property is read, the two states are merged in without
 * duplicates, and the list is written back in replace mode. The connection is then flushed so that
 * the change is sent at once.
 */
#include "taskbar.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace vodavav::qt {

namespace {

// xcb's replies are allocated with malloc and must be released with free, which this pointer does
// when it goes out of scope.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The atoms of names, asked for together so that the server is waited for once.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection,
                                      const std::array<std::string_view, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
    }
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        // A failed request gives no reply; the atom becomes XCB_ATOM_NONE, which the caller leaves
        // out.
        atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    return atoms;
}

} // namespace

void hideFromTaskbar(QWidget& window) {
    // The offscreen platform offers the interface too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // winId creates the native window if it does not exist yet, so the property can be set before
    // the window is first shown.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto [state, skipTaskbar, skipPager] = internAtoms<3>(
        connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    const xcb_atom_t wanted[] = {skipTaskbar, skipPager};
    // Without the state atom there is no property to write.
    if (state == XCB_ATOM_NONE) {
        return;
    }

    // Keep the states already set; Qt adds its own to these when it maps the window.
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                                &std::free);
    // A missing property, or one of another type or format, leaves the list empty, so only the
    // wanted atoms are written.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes: 8 bytes hold 2 atoms.
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) /
                                          static_cast<int>(sizeof(xcb_atom_t)));
    }
    for (const xcb_atom_t atom : wanted) {
        // Atoms that failed to intern and states already present are skipped, so a second call
        // adds nothing.
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) {
            atoms.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    // The request is sent now rather than left in xcb's buffer until the next flush.
    xcb_flush(connection);
}

} // namespace vodavav::qt
