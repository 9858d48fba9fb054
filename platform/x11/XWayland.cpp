// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XWayland.h"

#include <QGuiApplication>
#include <QScreen>

#include "AskedOnce.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

// The X server itself says whether it is XWayland, whatever the session's variables say: a
// Wayland session may run a program on a separate X server, and WAYLAND_DISPLAY or
// XDG_SESSION_TYPE can be left over in an X11 session. XWayland since 23.1 has an extension of
// its name; the ones before it are known by the names they give their outputs (RandR), which
// the toolkit reports as its screens' names: "XWAYLAND0" and on.
bool onXWayland() {
    static int known = -1; // the X server of a running program does not change
    return askedOnce(known, [](xcb_connection_t* xcb) {
        static const char Name[] = "XWAYLAND";
        xcb_query_extension_reply_t* reply =
            xcb_query_extension_reply(xcb, xcb_query_extension(xcb, std::strlen(Name), Name), nullptr);
        bool xwayland = reply && reply->present;
        std::free(reply);
        for (const QScreen* screen : QGuiApplication::screens())
            xwayland = xwayland || screen->name().startsWith(QLatin1String("XWAYLAND"));
        return xwayland;
    });
}

namespace {

// The value of a text property of `window` asked for by name; empty when it is not there.
std::string textProperty(xcb_connection_t* xcb, xcb_window_t window, const char* name, xcb_atom_t type) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        xcb, xcb_intern_atom(xcb, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    std::string text;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(xcb, xcb_get_property(xcb, 0, window, atom->atom, type, 0, 256), nullptr);
        if (reply && xcb_get_property_value_length(reply) > 0)
            text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    std::free(atom);
    return text;
}

} // namespace

bool minimalWindowManager() {
    static int known = -1; // the window manager of a running program's windows stays
    return askedOnce(known, [](xcb_connection_t* xcb) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
        // The manager names itself on the window that _NET_SUPPORTING_WM_CHECK points to.
        const std::string check = textProperty(xcb, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        std::string name;
        if (check.size() == 4) {
            xcb_window_t window = 0;
            std::memcpy(&window, check.data(), 4);
            const char utf8[] = "UTF8_STRING";
            xcb_intern_atom_reply_t* type = xcb_intern_atom_reply(
                xcb, xcb_intern_atom(xcb, 1, static_cast<std::uint16_t>(std::strlen(utf8)), utf8), nullptr);
            if (type)
                name = textProperty(xcb, window, "_NET_WM_NAME", type->atom);
            std::free(type);
        }
        return name == "wlroots wm" || name == "Weston WM";
    });
}

} // namespace platform
