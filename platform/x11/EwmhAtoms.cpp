// SPDX-License-Identifier: GPL-3.0-or-later
#include "EwmhAtoms.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace platform {

// Every field starts as XCB_ATOM_NONE, so a name whose reply fails keeps that value.
EwmhAtoms EwmhAtoms::intern(xcb_connection_t* xcb) {
    EwmhAtoms atoms;
    struct Name {
        const char* text;
        // A pointer to member lets a single loop fill each field from its row in the table.
        xcb_atom_t EwmhAtoms::*atom;
    };
// The macro makes each row's text from the field name itself, so the two cannot differ; it is
// undefined right after the table.
#define MK_ATOM(name)                                                                                        \
    { #name, &EwmhAtoms::name }
    static constexpr Name names[] = {
        MK_ATOM(UTF8_STRING),
        MK_ATOM(WM_PROTOCOLS),
        MK_ATOM(WM_STATE),
        MK_ATOM(WM_TAKE_FOCUS),
        MK_ATOM(_NET_ACTIVE_WINDOW),
        MK_ATOM(_NET_CLIENT_LIST),
        MK_ATOM(_NET_CLIENT_LIST_STACKING),
        MK_ATOM(_NET_FRAME_EXTENTS),
        MK_ATOM(_NET_WM_DESKTOP),
        MK_ATOM(_NET_WM_NAME),
        MK_ATOM(_NET_WM_STATE),
        MK_ATOM(_NET_WM_STATE_HIDDEN),
        MK_ATOM(_NET_WM_STATE_SKIP_PAGER),
        MK_ATOM(_NET_WM_STATE_SKIP_TASKBAR),
        MK_ATOM(_NET_WM_STATE_STICKY),
        MK_ATOM(_NET_WM_WINDOW_TYPE),
        MK_ATOM(_NET_WM_WINDOW_TYPE_DOCK),
        MK_ATOM(_NET_WM_WINDOW_TYPE_MENU),
        MK_ATOM(_NET_WM_WINDOW_TYPE_NORMAL),
        MK_ATOM(_NET_WM_WINDOW_TYPE_SPLASH),
        MK_ATOM(_NET_WM_WINDOW_TYPE_TOOLBAR),
        MK_ATOM(_NET_WM_WINDOW_TYPE_UTILITY),
    };
#undef MK_ATOM
    // Every question goes out before the first answer is read.
    xcb_intern_atom_cookie_t asked[std::size(names)];
    // All requests go out before any reply is read, which costs one round trip instead of one per
    // name. With only_if_exists at 0, the server creates any atom it does not know yet.
    for (std::size_t i = 0; i < std::size(names); ++i)
        asked[i] =
            xcb_intern_atom(xcb, 0, static_cast<std::uint16_t>(std::strlen(names[i].text)), names[i].text);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // With a null error pointer, a failed request returns a null reply and that field stays
        // XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(xcb, asked[i], nullptr);
        if (reply)
            atoms.*names[i].atom = reply->atom;
        // free on a null pointer does nothing, so the reply is freed whether or not it came.
        std::free(reply);
    }
    return atoms;
}

} // namespace platform
