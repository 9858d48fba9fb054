// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Whether a compositor draws the windows on the screen: a compositing manager holds the screen
// (it owns the selection _NET_WM_CM_S<screen>), or the windows go to XWayland, whose windows the
// Wayland compositor draws. A window there is see-through where its pixels are, not where its
// shape leaves holes: XWayland's compositors ignore the shape for drawing. Asked once, at the
// first call; false without an X server (the offscreen platform).
bool compositorDrawsWindows();

} // namespace platform
