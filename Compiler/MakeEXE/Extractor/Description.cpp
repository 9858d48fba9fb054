// SPDX-License-Identifier: GPL-3.0-or-later
#include "Description.h"

#include "MediaHeaders.h"
#include "SlotTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace extractor {

namespace {

// Offset in pixels that centres a span of `inner` in one of `outer`, rounded toward negative
// infinity: outer 100 and inner 49 give 25, and a clock picture narrower than the label gives a
// negative offset, outer 40 giving -5 where integer division would give -4.
std::string centred(int outer, int inner) {
    return std::to_string(int(std::floor((outer - inner) / 2.0)));
}

PictureSize required(const std::optional<PictureSize>& picture, const char* role) {
    if (!picture)
        throw std::runtime_error(std::string("cannot derive the buddy description: ") + role +
                                 " is no picture");
    return *picture;
}

} // namespace

// Only the three assets the description needs add anything; any other asset is ignored. A close
// sound whose length cannot be read counts as 0 ms, which deriveDescription raises to
// MinShutDownMs.
void DescriptionSources::take(std::string_view asset, std::string_view file,
                              const std::optional<PictureSize>& picture) {
    if (asset == asset::RestFrame)
        rest = picture;
    else if (asset == asset::ClockPicture)
        clock = picture;
    else if (asset == asset::CloseSound)
        closeMs = wavDurationMs(file).value_or(0);
}

// Both pictures are checked before any value is built, so a missing one fails with nothing
// returned; a rest frame of 32 x 40 pixels gives Width 480 and Height 600.
std::vector<DescriptionValue> deriveDescription(const DescriptionSources& sources) {
    const PictureSize rest = required(sources.rest, "the standing rest frame");
    const PictureSize clock = required(sources.clock, "the clock picture");
    return {
        {"Picture", "Width", std::to_string(rest.width * TwipsPerPixel)},
        {"Picture", "Height", std::to_string(rest.height * TwipsPerPixel)},
        {"Time", "Top", centred(clock.height, ClockLabelHeightPx)},
        {"Time", "Left", centred(clock.width, ClockLabelWidthPx)},
        {"Dock", "Height", "0"},
        {"Misc", "ShutDownTime", std::to_string(std::clamp(sources.closeMs, MinShutDownMs, MaxShutDownMs))},
        {"Misc", "Words", ""},
        {"Info", "FlyIn", "True"},
    };
}

} // namespace extractor
