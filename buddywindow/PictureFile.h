// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace buddywindow {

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

// The pixels of the picture in `path` whenever they are asked for, as a buddy window asks for
// a frame it shows (BuddyWindow::showFrame): `decoded`, the picture just read from that file,
// the first time, so that a frame seen for the first time is not decoded twice; the file read
// again every later time. Without `decoded`, the file every time.
std::function<QImage()> picturePixels(const QString& path, QImage decoded = {});

} // namespace buddywindow
