// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace builder {

// Where the clock label stands on the clock picture, in pixels from its top-left corner: the
// description's [Time] Left and Top, as the running buddy places its label.
struct LabelPlace {
    int left = 0;
    int top = 0;
    bool operator==(const LabelPlace&) const = default;
};

// What the maker chose of the buddy's description, the file that goes beside the module. What is
// not chosen is what the Extractor derives for a module without one: the label centred on the
// clock picture, the close sound's length as the wait after it.
struct DescriptionChoices {
    std::optional<LabelPlace> label; // [Time] Left and Top
    int dockHeightTwips = 0;         // [Dock] Height: how far the buddy sinks onto a window
    std::optional<int> shutDownMs;   // [Misc] ShutDownTime
    std::string words;               // [Misc] Words, separated by "|"
    bool flyIn = true;               // [Info] FlyIn
    bool operator==(const DescriptionChoices&) const = default;
};

} // namespace builder
