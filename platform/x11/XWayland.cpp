// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XWayland.h"

#include <QGuiApplication>
#include <QScreen>

#include "AskedOnce.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

} // namespace platform
