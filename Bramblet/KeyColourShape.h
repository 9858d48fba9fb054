#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

namespace bramblet {

// The see-through colour of Bramblet's pictures: exactly red 0, green 255, blue 0.
inline constexpr QRgb KeyColour = 0xFF00FF00;

// The region of every pixel of `image` that is not exactly the key colour.
QRegion opaqueRegion(const QImage& image);

// A picture and the part of it that shows.
struct Frame {
    QImage image;
    QRegion shape;
};

// Decodes a picture file and traces its shape; an image with no pixels when the file is
// missing or no picture.
Frame loadFrame(const QString& path);

} // namespace bramblet
