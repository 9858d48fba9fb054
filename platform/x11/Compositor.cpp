// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Compositor.h"

#include "platform/XWayland.h"

#include <QGuiApplication>

#include "AskedOnce.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace platform {

bool compositorDrawsWindows() {
    static int known = -1; // asked once: a window's visual is chosen when it is made
    return askedOnce(known, [](xcb_connection_t* xcb) {
        bool composited = onXWayland();
        if (!composited) {
            // The selection of the screen the toolkit opened: the one DISPLAY names.
            char* host = nullptr;
            int display = 0, screen = 0;
            if (!xcb_parse_display(nullptr, &host, &display, &screen))
                screen = 0;
            std::free(host);
            const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                xcb, xcb_intern_atom(xcb, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
            if (atom && atom->atom != XCB_ATOM_NONE) {
                xcb_get_selection_owner_reply_t* owner =
                    xcb_get_selection_owner_reply(xcb, xcb_get_selection_owner(xcb, atom->atom), nullptr);
                composited = owner && owner->owner != XCB_WINDOW_NONE;
                std::free(owner);
            }
            std::free(atom);
        }
        return composited;
    });
}

} // namespace platform
