// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"

#include <string>
#include <vector>

namespace builder {

// One thing wrong with a slot before a compile: a slot without its file, a file that is gone, a
// picture that is no GIF, a sound that does not decode. A warning (a frame whose size differs
// from the standing rest frame) lets the compile go on.
struct SlotProblem {
    int slot = 0;      // node index
    std::string place; // the slot's place in the tree: "Images › Standing › Blink › 3"
    std::string file;  // the slot's file as the project names it; empty when none
    std::string what;  // what is wrong, to follow the file name
    bool warning = false;
    bool sound = false; // a slot of the sounds, not of the pictures

    // "Images › Standing › Blink › 3: /art/b3.gif is not a GIF picture (...)"
    std::string line() const;
};

// The slot's place in the tree, its texts from the root down joined by " › ".
std::string placeOf(const SlotTree& tree, int index);

// What is wrong with slot `index`'s file at a glance, without reading it: "has no file" (for a
// slot that needs one), "is not a regular file", "is missing, moved or deleted" or larger than a
// file of a buddy can be (extractor::LargestSlotFileBytes); empty when the file is there, or when
// a category has none.
std::string fileFault(const SlotTree& tree, int index);

// Looks at every slot and lists everything wrong, in index order: each slot that needs a file
// has one; each file exists as a plain file; each picture slot decodes whole as a GIF, the format
// the buddy window shows, within a buddy's bounds (extractor::decodedGifSize); each sound slot decodes with
// the library the buddy plays sounds with; and the frames the buddy window shows have the size of the
// standing rest frame (warnings). Categories (nodes with children) need no file; one given is only looked up.
std::vector<SlotProblem> checkSlots(const SlotTree& tree);

// How many of `problems` stop a compile.
int errorCount(const std::vector<SlotProblem>& problems);

} // namespace builder
