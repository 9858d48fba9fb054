// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameCache.h"

#include "buddywindow/BuddyWindow.h"
#include "buddywindow/PictureFile.h"
#include "platform/VbError.h"

#include <QFile>

namespace mallowkin {

// The file is checked on disk first, so a missing file fails even when its frame is cached; a
// cached entry is reused only while its stamp equals the file's current one, so a file replaced on
// disk is decoded again.
const Frame& FrameCache::load(const QString& path, QImage* decoded) {
    const std::optional<platform::FileStamp> stamp =
        platform::fileStamp(QFile::encodeName(path).toStdString());
    if (!stamp)
        throw platform::VbError::standard(platform::vberr::FileNotFound);
    auto found = entries_.find(path);
    if (found != entries_.end() && found->stamp == *stamp)
        return found->frame;

    const QImage image = buddywindow::readPicture(path);
    if (image.isNull())
        throw platform::VbError::standard(platform::vberr::InvalidPicture);
    // Counts real decodings since the last clear: two loads of an unchanged file raise it by one.
    ++decodes_;
    // Every decoding takes a new key, so a changed file is shown under a key of its own and not
    // under the old frame's.
    Entry entry{*stamp, {buddywindow::newFrameKey(), opaqueRegion(image)}};
    if (decoded)
        *decoded = image;
    return entries_.insert(path, std::move(entry))->frame;
}

void FrameCache::clear() {
    entries_.clear();
    decodes_ = 0;
}

// A function-local static, built on the first call and shared by every caller after it.
FrameCache& programFrames() {
    static FrameCache frames;
    return frames;
}

} // namespace mallowkin
