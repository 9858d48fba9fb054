// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GifPicture.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include <string>
#include <vector>

namespace extractor {

struct DescriptionValue {
    std::string section;
    std::string key;
    std::string value;
};

// Twips per pixel at normal density; the description keeps the picture size in twips.
inline constexpr int TwipsPerPixel = 15;
// The runtime's clock label is 735 x 225 twips.
inline constexpr int ClockLabelWidthPx = 49;
inline constexpr int ClockLabelHeightPx = 15;
// The runtime waits this long after the closing sound at the least, so a buddy with a very short
// (or unreadable) close sound still gets to play it.
inline constexpr std::uint32_t MinShutDownMs = 500;
// And this long at the most: a closing sound is short, and a header that claims a sound of hours
// (a byte rate near zero) would keep the buddy on the screen that long after Close.
inline constexpr std::uint32_t MaxShutDownMs = 10000;

// What a description is derived from, gathered record by record while a module is read, so
// that no record has to be kept: the sizes of the standing rest frame and of the clock picture
// (decoded, as every picture of a module is: no size is taken from a header alone) and the
// length of the close sound.
struct DescriptionSources {
    std::optional<PictureSize> rest;
    std::optional<PictureSize> clock;
    std::uint32_t closeMs = 0;

    // Takes what the file that unpacks to `asset` adds; `picture` is its decoded size, if any.
    void take(std::string_view asset, std::string_view file, const std::optional<PictureSize>& picture);
};

// The description of a buddy that came without one, from its own pictures and sounds:
// [Picture] Width/Height = the standing rest frame in twips; [Time] Top/Left (pixels) centre the
// clock label on the clock picture; [Dock] Height 0; [Misc] ShutDownTime = the close sound's
// length in ms, from MinShutDownMs to MaxShutDownMs; [Misc] Words empty; [Info] FlyIn "True".
// Raises std::runtime_error when the rest frame or the clock picture was not among the sources.
std::vector<DescriptionValue> deriveDescription(const DescriptionSources& sources);

} // namespace extractor
