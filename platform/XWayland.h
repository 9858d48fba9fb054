// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Whether the program's windows go to XWayland, the X server of a Wayland session, rather than
// to an X server of its own. Asked of the X server on the toolkit's connection; false without
// one (the offscreen platform).
bool onXWayland();

} // namespace platform
