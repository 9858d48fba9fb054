// SPDX-License-Identifier: GPL-3.0-or-later
#include "Description.h"

#include "GifPicture.h"
#include "MediaHeaders.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace extractor {

namespace {

const std::string& recordOf(const ModuleRecords& records, std::string_view asset) {
    return records[std::size_t(slotOfAsset(asset) - 1)];
}

PictureSize pictureOf(const ModuleRecords& records, std::string_view asset, const char* role) {
    try {
        return decodedGifSize(recordOf(records, asset));
    } catch (const std::runtime_error& e) {
        const Slot& slot = slotTable()[std::size_t(slotOfAsset(asset) - 1)];
        throw std::runtime_error("cannot derive the buddy description: record " + std::to_string(slot.index) +
                                 " (" + std::string(slot.tree) + "), " + role + ", " + e.what());
    }
}

std::string centred(int outer, int inner) {
    return std::to_string(int(std::floor((outer - inner) / 2.0)));
}

} // namespace

std::vector<DescriptionValue> deriveDescription(const ModuleRecords& records) {
    const PictureSize rest = pictureOf(records, asset::RestFrame, "the standing rest frame");
    const PictureSize clock = pictureOf(records, asset::ClockPicture, "the clock picture");
    const std::uint32_t closeMs = wavDurationMs(recordOf(records, asset::CloseSound)).value_or(0);

    return {
        {"Picture", "Width", std::to_string(rest.width * TwipsPerPixel)},
        {"Picture", "Height", std::to_string(rest.height * TwipsPerPixel)},
        {"Time", "Top", centred(clock.height, ClockLabelHeightPx)},
        {"Time", "Left", centred(clock.width, ClockLabelWidthPx)},
        {"Dock", "Height", "0"},
        {"Misc", "ShutDownTime", std::to_string(std::clamp(closeMs, MinShutDownMs, MaxShutDownMs))},
        {"Misc", "Words", ""},
        {"Info", "FlyIn", "True"},
    };
}

} // namespace extractor
