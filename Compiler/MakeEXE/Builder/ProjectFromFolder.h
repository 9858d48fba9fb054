// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"

#include <string>
#include <vector>

namespace builder {

// A project made from a folder laid out like an unpacked buddy (Images/Normal/Blink/0.gif, ...,
// Sounds/open.wav: the names the Extractor unpacks to). Each slot gets the file at its asset
// path when that is a plain file; the others stay empty and are listed in `empty`, each as its
// place in the tree and the file that was looked for.
struct FolderProject {
    SlotTree tree;
    std::vector<std::string> empty;
    std::vector<int> emptySlots; // the slot of each line of `empty`
};

FolderProject projectFromFolder(const std::string& folder);

} // namespace builder
