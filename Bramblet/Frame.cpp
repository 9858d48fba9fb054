#include "Frame.h"

#include "platform/qt/BuddyWindow.h"
#include "platform/qt/PictureFile.h"

namespace bramblet {

std::optional<Frame> loadFrame(const QString& path, QImage* decoded) {
    const QImage image = platform::readPicture(path);
    if (image.isNull())
        return std::nullopt;
    if (decoded)
        *decoded = image;
    return Frame{platform::newFrameKey(), opaqueRegion(image)};
}

} // namespace bramblet
