#include "KeyColourShape.h"

#include "platform/VbError.h"

#include <QFile>
#include <QImageReader>

namespace mallowkin {

namespace {

// A buddy's pictures are GIF files of at most 256 colours, decoded to four bytes a pixel. Kept
// as one byte a pixel with their colour table, every frame of every animation stays decoded in
// a quarter of the memory; a picture with more colours is kept as it came.
QImage compact(const QImage& image) {
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (indexed.convertToFormat(image.format()) != image)
        return image;
    return indexed;
}

} // namespace

const Frame& FrameCache::load(const QString& path) {
    const std::optional<platform::FileStamp> stamp =
        platform::fileStamp(QFile::encodeName(path).toStdString());
    if (!stamp)
        throw platform::VbError::standard(platform::vberr::FileNotFound);
    auto found = entries_.find(path);
    if (found != entries_.end() && found->stamp == *stamp)
        return found->frame;

    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw platform::VbError::standard(platform::vberr::InvalidPicture);
    ++decodes_;
    const QRegion shape = opaqueRegion(image);
    Entry entry{*stamp, {compact(image), shape}};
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
