#include "Frame.h"

#include <QImageReader>

namespace bramblet {

Frame loadFrame(const QString& path) {
    QImage image = QImageReader(path).read();
    if (image.isNull())
        return {};
    QRegion shape = opaqueRegion(image);
    return {std::move(image), std::move(shape)};
}

} // namespace bramblet
