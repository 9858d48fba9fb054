#include "KeyColourShape.h"

#include "platform/VbError.h"

#include <QFileInfo>
#include <QImageReader>

namespace mallowkin {

const Frame& FrameCache::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw platform::VbError::standard(platform::vberr::FileNotFound);
    const QDateTime modified = info.lastModified();
    auto found = entries_.find(path);
    if (found != entries_.end() && found->modified == modified && found->size == info.size())
        return found->frame;

    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw platform::VbError::standard(platform::vberr::InvalidPicture);
    ++decodes_;
    Entry entry{modified, info.size(), {image, opaqueRegion(image)}};
    return entries_.insert(path, std::move(entry))->frame;
}

void FrameCache::clear() {
    entries_.clear();
    decodes_ = 0;
}

FrameCache& programFrames() {
    static FrameCache frames;
    return frames;
}

} // namespace mallowkin
