// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Whether the X window manager handles every window it manages its own way, whatever the
// window's hints ask: wlroots' (sway, Hyprland, river, labwc) centres a floating window on one
// workspace and never moves it for the program; weston's frames every window with a shadow and
// moves none after it is made; i3 gives the focus to any window clicked, whatever its input
// hint, and shifts a window that asks for static gravity by its frame at every map. Asked once;
// false without an X server.
bool minimalWindowManager();

} // namespace platform
