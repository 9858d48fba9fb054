#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace platform {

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

// Gives a top-level window the shape `shape`, in the window's device pixels: those of its grab
// and of the screen. On a scaled screen (a device-pixel ratio other than 1) a shape in logical
// pixels would be scaled by the toolkit with its own rounding and miss the picture's edges by a
// pixel here and there, so the shape goes to the X server as it is. An empty shape shows the
// whole window again, as for a mask.
void setDeviceShape(QWidget* window, const QRegion& shape);

// A picture scaled to `ratio` times its size without smoothing, so that no edge pixel mixes
// with the key colour, and marked with that ratio, so that it is drawn pixel for pixel.
QImage deviceImage(const QImage& image, qreal ratio);

} // namespace platform
