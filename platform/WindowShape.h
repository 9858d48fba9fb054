// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QRegion;
class QWidget;

namespace platform {

// Gives a top-level window the shape `shape`, in the window's device pixels: those of its grab
// and of the screen. On a scaled screen (a device-pixel ratio other than 1) a shape in logical
// pixels would be scaled by the toolkit with its own rounding and miss the picture's edges by a
// pixel here and there, so the shape goes to the X server as it is. An empty shape shows the
// whole window again, as for a mask.
void setDeviceShape(QWidget* window, const QRegion& shape);

} // namespace platform
