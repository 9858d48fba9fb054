// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace extractor {

// One record of a buddy module: its place in Builder's slot tree and the asset file it becomes,
// relative to the Buddies folder. Records are positional, so the index is all that ties a record
// to its slot.
struct Slot {
    int index;              // 1 to 72, the order in which Builder writes the records
    std::string_view tree;  // the slot's path in Builder's tree, for messages and documentation
    std::string_view asset; // relative path under Buddies/ with "/" separators; empty = not unpacked
};

inline constexpr std::size_t SlotCount = 72;

// The whole slot -> asset file mapping, in record order, for whatever unpacks a module or reads a
// folder laid out like an unpacked buddy. The slot table in docs/buddies.md mirrors it.
const std::array<Slot, SlotCount>& slotTable();

// The 1-based index of the slot that unpacks to `asset`, or 0 when no slot does.
int slotOfAsset(std::string_view asset);

// Assets the description is derived from.
namespace asset {
inline constexpr std::string_view RestFrame = "Images/Normal/Blink/0.gif";
inline constexpr std::string_view ClockPicture = "Images/Rnd/Time.gif";
inline constexpr std::string_view CloseSound = "Sounds/close.wav";
inline constexpr std::string_view Description = "Settings.ini";
} // namespace asset

} // namespace extractor
