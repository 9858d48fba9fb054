#include "KeyColourShape.h"

#include <QBitmap>
#include <QImageReader>

namespace bramblet {

QRegion opaqueRegion(const QImage& image) {
    // Opaque colours only: a GIF decodes to RGB32, a PNG may carry alpha that the key ignores.
    const QImage solid = image.convertToFormat(QImage::Format_RGB32);
    // The mask draws the key pixels white, which a bitmap counts as clear, and every other pixel
    // black, which the region takes in.
    return QRegion(QBitmap::fromImage(solid.createMaskFromColor(KeyColour, Qt::MaskInColor)));
}

Frame loadFrame(const QString& path) {
    QImage image = QImageReader(path).read();
    if (image.isNull())
        return {};
    QRegion shape = opaqueRegion(image);
    return {std::move(image), std::move(shape)};
}

} // namespace bramblet
