// SPDX-License-Identifier: GPL-3.0-or-later
#include "buddywindow/KeyColourShape.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyColourShape, LeavesOutExactlyTheKeyGreen) {
    // One pixel per case in a row of ten; the rest of the row is key green.
    const struct {
        const char* name;
        QRgb colour;
        bool shown;
    } cases[] = {
        {"the key itself", 0xFF00FF00, false},
        {"green 254", 0xFF00FE00, true},
        {"a trace of red", 0xFF01FF00, true},
        {"a trace of blue", 0xFF00FF01, true},
        {"the key, half transparent", 0x8000FF00, false},
        {"black", 0xFF000000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(10, 3, QImage::Format_ARGB32);
        image.fill(0xFF00FF00);
        image.setPixel(4, 1, c.colour);
        const QRegion shown = buddywindow::opaqueRegion(image);
        EXPECT_EQ(shown, c.shown ? QRegion(4, 1, 1, 1) : QRegion());
    }
}

TEST(KeyColourShape, JoinsRunsOfShownPixels) {
    QImage image(6, 2, QImage::Format_RGB32);
    image.fill(0xFF00FF00);
    for (int x : {1, 2, 3, 5})
        image.setPixel(x, 0, 0xFF804020);
    image.setPixel(0, 1, 0xFF804020);
    EXPECT_EQ(buddywindow::opaqueRegion(image),
              QRegion(1, 0, 3, 1) + QRegion(5, 0, 1, 1) + QRegion(0, 1, 1, 1));
}

TEST(KeyColourShape, ScalesPicturesForTheScreenWithoutMixingInTheKey) {
    // A figure of two colours on the key, with edges at odd places.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(0xFF00FF00);
    for (int x = 1; x < 6; ++x)
        for (int y = 1; y < 4; ++y)
            image.setPixel(x, y, x < 3 ? 0xFF202020 : 0xFFF0E0D0);
    const struct {
        qreal ratio;
        QSize size;
    } cases[] = {{1.0, {7, 5}}, {1.5, {11, 8}}, {2.0, {14, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QImage scaled = buddywindow::deviceImage(image, c.ratio);
        EXPECT_EQ(scaled.size(), c.size);
        EXPECT_EQ(scaled.devicePixelRatio(), c.ratio);
        std::set<QRgb> colours;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                colours.insert(scaled.pixel(x, y) | 0xFF000000);
        // The key and both colours of the figure, and nothing mixed from them.
        EXPECT_EQ(colours, (std::set<QRgb>{0xFF00FF00, 0xFF202020, 0xFFF0E0D0}));
    }
}
