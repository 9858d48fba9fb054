// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"

#include <string>

namespace builder {

// What slot `index` of the standard tree is for and when the buddy shows or plays it, in a
// sentence or two for the tree's tooltips; a category says what it holds.
std::string slotPurpose(const SlotTree& tree, int index);

} // namespace builder
