// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowManager.h"

#include "AskedOnce.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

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
        return name == "wlroots wm" || name == "Weston WM" || name == "i3";
    });
}

} // namespace platform
