// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Whether the program's windows go to XWayland, the X server of a Wayland session, rather than
// to an X server of its own. Asked of the X server on the toolkit's connection; false without
// one (the offscreen platform).
bool onXWayland();

// Whether the X window manager is a Wayland compositor's small one that handles every window it
// manages its own way, whatever the window's hints ask: wlroots' (sway, Hyprland, river, labwc)
// centres a floating window on one workspace and never moves it for the program; weston's frames
// every window with a shadow and moves none after it is made. Asked once; false without an X
// server.
bool minimalWindowManager();

} // namespace platform
