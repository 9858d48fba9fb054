// SPDX-License-Identifier: GPL-3.0-or-later
#include "FillTable.h"

#include "SlotCheck.h"

#include "platform/OwnFile.h"

#include <algorithm>
#include <cstdint>

namespace builder {

namespace {

// The frame's number within its set (0 for the first child of its parent).
int frameNumber(const SlotTree& tree, int index) {
    // Returns the slot's position among its parent's children.
    const auto& siblings = tree.node(tree.node(index).parent).children;
    return int(std::find(siblings.begin(), siblings.end(), index) - siblings.begin());
}

// at() throws std::out_of_range when the set has fewer frames than `number`.
int frameOf(const SlotTree& tree, const char* setKey, int number) {
    return tree.node(tree.find(setKey)).children.at(std::size_t(number));
}

bool needsFile(const SlotTree& tree, int index) {
    // Only leaves whose parent is not node 0 take a file; group nodes and slots directly under
    // node 0 never do.
    return tree.node(index).parent != 0 && !tree.hasChildren(index);
}

} // namespace

int restFrameSlot(const SlotTree& tree) {
    return frameOf(tree, "STBlink", 0);
}

// Example: Standing Blink 2 gives Blink 1, then Blink 0. Blink 0 itself gives 0, which filledFrom
// reads as the end of the chain, not as silence.
int fillSource(const SlotTree& tree, int index) {
    if (tree.isSound(index))
        return 0;
    const std::string& set = tree.node(tree.node(index).parent).key;
    const int number = frameNumber(tree, index);
    if (set == "STBlink")
        return number > 0 ? frameOf(tree, "STBlink", number - 1) : 0;
    if (set == "STBreathe")
        return restFrameSlot(tree);
    // Example: Sitting Breathe 2 fills from the sitting rest frame when that frame has a file, and
    // from Standing Breathe 2 when it has none.
    if (set == "SIBlink" || set == "SIBreathe") {
        const int sittingRest = frameOf(tree, "SIBlink", 0);
        if (index == sittingRest || tree.node(sittingRest).tag.empty())
            return frameOf(tree, set == "SIBlink" ? "STBlink" : "STBreathe", number);
        return set == "SIBlink" ? frameOf(tree, "SIBlink", number - 1) : sittingRest;
    }
    return restFrameSlot(tree); // the garden's frames and the fly-in, clock and sleep pictures
}

// Starts at 1, so node 0 is never listed.
std::vector<int> emptySlots(const SlotTree& tree) {
    std::vector<int> empty;
    for (int i = 1; i <= tree.count(); ++i)
        if (needsFile(tree, i) && tree.node(i).tag.empty() && !tree.node(i).filled)
            empty.push_back(i);
    return empty;
}

bool canFill(const SlotTree& tree) {
    return !tree.node(restFrameSlot(tree)).tag.empty();
}

// The step cap bounds the walk. Example: an empty standing rest frame leads to index 0, the loop
// ends, and the result is -1. A sound reached on the way gives 0.
int filledFrom(const SlotTree& tree, int index) {
    // Every source lies closer to the rest frame than its slot, so the walk ends within the tree.
    for (int step = 0; step < tree.count() && index; ++step) {
        if (!tree.node(index).tag.empty())
            return index;
        if (tree.isSound(index))
            return 0;
        index = fillSource(tree, index);
    }
    return -1;
}

std::string filledFile(const SlotTree& tree, int index, const std::string& silence) {
    const int from = filledFrom(tree, index);
    return from > 0 ? tree.node(from).tag : from == 0 ? silence : std::string();
}

std::string fillDescription(const SlotTree& tree, int index) {
    const int from = filledFrom(tree, index);
    if (from == 0)
        return "filled with silence";
    if (from < 0)
        return "to be filled, but the standing rest frame has no file";
    return "filled from " + placeOf(tree, from);
}

// The header is 44 bytes, so the RIFF size is 36 plus the data. 800 one-byte samples at 8000 a
// second last a tenth of a second.
std::string silentWav() {
    constexpr std::uint32_t Samples = 800; // a tenth of a second
    // Writes little-endian: 8000 in 4 bytes becomes 0x40, 0x1F, 0x00, 0x00.
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    std::string s = "RIFF";
    le(s, 36 + Samples, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);    // PCM
    le(s, 1, 2);    // mono
    le(s, 8000, 4); // samples a second
    le(s, 8000, 4); // bytes a second
    le(s, 1, 2);    // bytes a sample
    le(s, 8, 2);    // bits a sample
    s += "data";
    le(s, Samples, 4);
    s.append(Samples, char(0x80)); // unsigned 8-bit: 128 is the still line
    return s;
}

// tree_ starts as a copy of the maker's tree. If the folder or the WAV fails, it stays that copy
// and ready_ stays false.
FilledTree::FilledTree(const SlotTree& tree) : tree_(tree) {
    if (!folder_.isValid())
        return;
    const std::string silence = folder_.filePath(QStringLiteral("silence.wav")).toStdString();
    if (!platform::createOwnFile(silence, silentWav()).written())
        return;
    for (int i = 1; i <= tree.count(); ++i) {
        if (!tree.node(i).filled || !tree.node(i).tag.empty() || !needsFile(tree, i))
            continue;
        // The sources are looked up in the maker's own tree, not in tree_, so a slot filled
        // earlier in this loop never becomes a source for a later one.
        tree_.node(i).tag = filledFile(tree, i, silence);
        // A chain with no rest frame leaves the tag empty and is not counted, yet ready_ still
        // becomes true.
        if (!tree_.node(i).tag.empty())
            ++count_;
    }
    ready_ = true;
}

} // namespace builder
