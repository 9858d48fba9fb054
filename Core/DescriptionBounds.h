// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

namespace mallowkin {

// The room a buddy may take: sizes and places from its description and the settings are used
// only inside it, so that no value can ask for a window larger than anything the buddy shows or
// the desktop holds. A value outside fails with 380 "Invalid property value", its description
// naming the key, the value and what it may be.
struct DescriptionBounds {
    QSize largestPicture; // the widest and the tallest of the buddy's pictures, in pixels
    QSize desktop;        // every monitor together, in pixels; empty when there is no screen

    // The bounds of the buddy unpacked in the program folder and of the desktop now. Pictures
    // are measured by their headers; missing ones are skipped.
    static DescriptionBounds ofUnpackedBuddy();

    // [Picture] Width and Height, in twips: from 1 pixel up to both the largest picture and the
    // desktop.
    void checkPictureSize(float widthTwips, float heightTwips) const;
    // [Time] Left and Top, in pixels of the buddy window: no farther from its corner, either
    // way, than the largest picture reaches.
    void checkLabelPlace(float left, float top) const;
    // [Dock] Height, in twips: the buddy sinks or floats by at most the desktop's height.
    void checkDockHeight(std::int32_t twips) const;
};

// [Misc] ShutDownTime, in milliseconds: how long Close waits for the closing sound, 0 up to the
// longest wait the Extractor derives from a closing sound. A longer one would keep the buddy
// (and a SIGTERM sent to it) waiting for hours.
void checkShutDownTime(std::int32_t ms);

// Form/Left and Form/Top, in twips: a place a window can have at all (the X11 coordinate range,
// -32768 to 32767 pixels). Which monitor it is on is the window-state guard's business.
void checkStoredPlace(float leftTwips, float topTwips);

} // namespace mallowkin
