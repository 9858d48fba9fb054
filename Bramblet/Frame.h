#pragma once

#include "platform/qt/KeyColourShape.h"

#include <QImage>
#include <QRegion>
#include <QString>

namespace bramblet {

using platform::KeyColour;
using platform::opaqueRegion;

// A picture and the part of it that shows.
struct Frame {
    QImage image;
    QRegion shape;
};

// Decodes a picture file and traces its shape; an image with no pixels when the file is
// missing or no picture.
Frame loadFrame(const QString& path);

} // namespace bramblet
