// SPDX-License-Identifier: GPL-3.0-or-later
#include "Frame.h"

#include "buddywindow/BuddyWindow.h"
#include "buddywindow/PictureFile.h"

namespace bramblet {

// Only the traced shape and a key from newFrameKey go into the frame; the pixels leave only
// through `decoded`.
std::optional<Frame> loadFrame(const QString& path, QImage* decoded) {
    const QImage image = buddywindow::readPicture(path);
    // A missing or unreadable file gives no frame and leaves `decoded` untouched.
    if (image.isNull())
        return std::nullopt;
    if (decoded)
        *decoded = image;
    return Frame{buddywindow::newFrameKey(), opaqueRegion(image)};
}

} // namespace bramblet
