// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace builder {

// What an empty slot is filled with at compile time, so that a buddy can be made from a handful
// of pictures. The table, in the maker's own files:
//
//   Standing Blink n (n > 0)   <- Standing Blink n-1 (frame 0 alone makes a still buddy)
//   Standing Breathe n         <- Standing Blink 0, the standing rest frame
//   Sitting frame              <- the Standing frame of the same set and number; but a sitting
//                                 pose with a rest frame of its own fills from itself, as the
//                                 standing one does (so a sitting buddy never stands up to blink)
//   Fly in, Time, Sleep        <- the standing rest frame
//   Garden frames              <- the standing rest frame
//   every sound                <- a short silent WAV made by Builder
//
// Standing Blink 0 is never filled: without it there is nothing to fill from.

// The source of an empty slot by the table: a slot index, or 0 for silence. Only meaningful
// for a slot that needs a file; the source may be empty itself and fill from further on.
int fillSource(const SlotTree& tree, int index);

// The slot index of the standing rest frame.
int restFrameSlot(const SlotTree& tree);

// The slots that need a file and have none, and are not marked to be filled, in index order.
std::vector<int> emptySlots(const SlotTree& tree);

// Whether the empty slots can be filled: the standing rest frame has a file.
bool canFill(const SlotTree& tree);

// The slot whose file an empty slot is filled with: the first along its sources that has one;
// 0 for silence (a sound), -1 when there is none (no rest frame).
int filledFrom(const SlotTree& tree, int index);

// How slot `index` is filled, for the maker: "filled from Images › Standing › Blink › 0",
// "filled with silence".
std::string fillDescription(const SlotTree& tree, int index);

// The file an empty slot is filled with: the first file along its sources, or `silence` for a
// sound. Empty when the chain ends without one (no rest frame).
std::string filledFile(const SlotTree& tree, int index, const std::string& silence);

// A WAV of a tenth of a second of silence, 8-bit mono at 8000 Hz: a sound the user chose not
// to hear.
std::string silentWav();

// The tree a compile reads: the maker's tree with each slot marked `filled` (and without a file
// of its own) given its file by the table. The silent WAV is written into a folder of its own,
// which lives as long as this object.
class FilledTree {
public:
    explicit FilledTree(const SlotTree& tree);
    const SlotTree& tree() const { return tree_; }
    // False when the silent WAV could not be written; the tree is then the maker's own.
    bool ready() const { return ready_; }
    // How many slots were given a file.
    int count() const { return count_; }

private:
    QTemporaryDir folder_;
    SlotTree tree_;
    bool ready_ = false;
    int count_ = 0;
};

} // namespace builder
