// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buddywindow/KeyColourShape.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <optional>

namespace bramblet {

using buddywindow::KeyColour;
using buddywindow::opaqueRegion;

// The part of a picture that shows, and the key the window shows the picture under. The
// pixels are not kept: the X server holds the pictures the window has shown, and the window
// decodes the file again when it must draw one itself.
struct Frame {
    qint64 key = 0;
    QRegion shape;
};

// Decodes a picture file and traces its shape; nothing when the file is missing or no picture.
// The picture goes to `decoded` when asked for, for the frame's first showing.
std::optional<Frame> loadFrame(const QString& path, QImage* decoded = nullptr);

} // namespace bramblet
