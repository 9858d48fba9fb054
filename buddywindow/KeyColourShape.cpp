// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyColourShape.h"

#include <vector>

namespace buddywindow {

QRegion opaqueRegion(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // One rectangle per run of shown pixels in a row: already in the banded order a region keeps,
    // so it is handed over in one piece instead of being merged rectangle by rectangle.
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && (row[x] | 0xFF000000) == KeyColour)
                ++x;
            const int start = x;
            while (x < image.width() && (row[x] | 0xFF000000) != KeyColour)
                ++x;
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

QImage keyColourCleared(const QImage& source) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000) == KeyColour)
                row[x] = 0;
    }
    return image;
}

QImage deviceImage(const QImage& image, qreal ratio) {
    if (ratio == 1.0 || image.isNull())
        return image;
    QImage scaled = image.scaled(qRound(image.width() * ratio), qRound(image.height() * ratio),
                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace buddywindow
