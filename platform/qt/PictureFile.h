#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// Reading the buddies' pictures from their files or the program's resources. A GIF picture, the
// buddies' own format, is decoded by giflib straight into one byte a pixel with its colour table;
// the toolkit's image plug-ins, which take a scan of the plug-in folder to set up, are loaded only
// for a file in another format.

// The picture in `path` (the first frame of an animation, on its logical screen); a null
// picture when the file cannot be read or does not decode.
QImage readPicture(const QString& path);

// The size of the picture in `path` from its header alone, without decoding it; an invalid
// size when the file cannot be read or is no picture.
QSize pictureSize(const QString& path);

} // namespace platform
