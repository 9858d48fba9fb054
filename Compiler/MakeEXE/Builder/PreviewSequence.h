// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"

#include <vector>

namespace builder {

// One frame of a preview: the slot whose picture is shown, and how long it stays.
struct PreviewStep {
    int slot = 0;
    int waitMs = 0;
    bool operator==(const PreviewStep&) const = default;
};

// The animation that slot `index` belongs to (the slot itself or its set), as the buddy plays
// it: a blink shows frames 0-4 and back 4-0, 50 ms each; a breath frames 0-4, 500 ms each. The
// walk and the flowers, which the buddy window never plays, run through their frames 150 ms
// apart. Empty for a slot outside these sets.
std::vector<PreviewStep> previewSequence(const SlotTree& tree, int index);

} // namespace builder
