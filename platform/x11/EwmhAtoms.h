// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

namespace platform {

// The names of the window manager's hints (EWMH) that the desktop reads and writes, asked of the
// X server in one round trip. A name the server could not give is XCB_ATOM_NONE, which no
// property carries.
struct EwmhAtoms {
    xcb_atom_t UTF8_STRING = XCB_ATOM_NONE;
    xcb_atom_t WM_PROTOCOLS = XCB_ATOM_NONE;
    xcb_atom_t WM_STATE = XCB_ATOM_NONE;
    xcb_atom_t WM_TAKE_FOCUS = XCB_ATOM_NONE;
    xcb_atom_t _NET_ACTIVE_WINDOW = XCB_ATOM_NONE;
    xcb_atom_t _NET_CLIENT_LIST = XCB_ATOM_NONE;
    xcb_atom_t _NET_CLIENT_LIST_STACKING = XCB_ATOM_NONE;
    xcb_atom_t _NET_FRAME_EXTENTS = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_DESKTOP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_NAME = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_HIDDEN = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_SKIP_PAGER = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_SKIP_TASKBAR = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_STICKY = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DOCK = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_NORMAL = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_SPLASH = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_TOOLBAR = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_UTILITY = XCB_ATOM_NONE;

    static EwmhAtoms intern(xcb_connection_t* xcb);
};

} // namespace platform
