// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QString>

#include "buddywindow/KeyColourShape.h"
#include "platform/FileStamp.h"

namespace mallowkin {

using buddywindow::KeyColour;
using buddywindow::nothingShown;
using buddywindow::opaqueRegion;

// A frame's shape, and the key the buddy window shows it under. Frames are shown over and over
// (a blink shows ten in half a second), so each file is decoded and traced once and taken again
// while it is unchanged on disk. Its pixels are not kept: the X server holds the frames the
// window has shown, and the window decodes the file again when it must draw one itself.
struct Frame {
    qint64 key = 0;
    QRegion shape;
};

class FrameCache {
public:
    // The frame of `path`; throws VbError 53 when the file is missing and 481 when it is no
    // picture. When the file was decoded now (its first load, or changed on disk), the picture
    // goes to `decoded`, for the frame's first showing.
    const Frame& load(const QString& path, QImage* decoded = nullptr);
    int decodes() const { return decodes_; }
    void clear();

private:
    struct Entry {
        platform::FileStamp stamp;
        Frame frame;
    };
    QHash<QString, Entry> entries_;
    int decodes_ = 0;
};

// The program's one cache: start-up checks the pictures it shows and the buddy window shows
// them, from the same decoding.
FrameCache& programFrames();

} // namespace mallowkin
