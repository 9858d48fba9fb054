#include "Frame.h"

#include "platform/qt/PictureFile.h"

namespace bramblet {

Frame loadFrame(const QString& path) {
    QImage image = platform::readPicture(path);
    if (image.isNull())
        return {};
    QRegion shape = opaqueRegion(image);
    // Kept at one byte a pixel: every frame of every animation stays decoded.
    return {platform::withColourTable(image), std::move(shape)};
}

} // namespace bramblet
