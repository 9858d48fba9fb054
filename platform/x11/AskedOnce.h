// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace platform {

// What `ask` answers on the toolkit's X connection, asked at the first call and kept in `known`
// (-1 until then): the X server and its window manager do not change under a running program.
// False without an X connection (the offscreen platform), and then asked again next time.
template <typename Ask> bool askedOnce(int& known, Ask ask) {
    if (known >= 0)
        return known == 1;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* xcb = x11 ? x11->connection() : nullptr;
    if (!xcb)
        return false;
    known = ask(xcb) ? 1 : 0;
    return known == 1;
}

} // namespace platform
