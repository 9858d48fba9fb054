// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewSequence.h"

namespace builder {

namespace {
constexpr int BlinkMs = 50;
constexpr int BreatheMs = 500;
constexpr int WalkMs = 150;
} // namespace

std::vector<PreviewStep> previewSequence(const SlotTree& tree, int index) {
    // Indices outside 1 to count() give no animation.
    if (index < 1 || index > tree.count())
        return {};
    // A set plays itself; a frame plays the set above it. A slot that is neither has parent 0 and
    // gives no animation.
    const int set = tree.hasChildren(index) ? index : tree.node(index).parent;
    if (!set)
        return {};
    const std::string& key = tree.node(set).key;
    const std::vector<int>& frames = tree.node(set).children;
    std::vector<PreviewStep> steps;
    if (key == "STBlink" || key == "SIBlink") {
        for (auto it = frames.begin(); it != frames.end(); ++it)
            steps.push_back({*it, BlinkMs});
        // The way back repeats the last frame, so five frames give ten steps: 0 1 2 3 4 4 3 2 1 0.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            steps.push_back({*it, BlinkMs});
    } else if (key == "STBreathe" || key == "SIBreathe") {
        for (int f : frames)
            steps.push_back({f, BreatheMs});
    } else if (key == "Left" || key == "Right" || key == "Flowers") {
        for (int f : frames)
            steps.push_back({f, WalkMs});
    }
    // Any other set, such as the sounds, gives an empty list.
    return steps;
}

} // namespace builder
