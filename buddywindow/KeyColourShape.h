// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace buddywindow {

// The see-through colour of the buddies' pictures: exactly red 0, green 255, blue 0. A window
// shows its picture through a shape mask that leaves out every pixel of this colour, the form
// a colour-keyed window takes here; it needs no compositor.
inline constexpr QRgb KeyColour = 0xFF00FF00;

// The region of every pixel of `image` that is not exactly the key colour.
QRegion opaqueRegion(const QImage& image);

// A shape that shows nothing. An empty region cannot stand for it: as a window's mask it means
// "no shape" and shows the whole window.
inline QRegion nothingShown() {
    return QRegion(-1, -1, 1, 1);
}

// The picture with every key-colour pixel fully transparent and the rest opaque, for a window
// that a compositor draws by its pixels' alpha.
QImage keyColourCleared(const QImage& image);

// A picture scaled to `ratio` times its size without smoothing, so that no edge pixel mixes
// with the key colour, and marked with that ratio, so that it is drawn pixel for pixel.
QImage deviceImage(const QImage& image, qreal ratio);

} // namespace buddywindow
