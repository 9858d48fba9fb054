// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"
#include "clsEXE.h"

#include <string>

namespace builder {

// A project file is a profile file: [Mallowkin Builder] Version, [Nodes] with the tag of node i
// under key i, [Filled] Slots listing the slots left to the fill table, when there are any, and
// [Description] with the maker's choices for the module's description (BuddyDescription.h),
// when there are any. Saving
// replaces those keys in place and keeps everything else in the file.

// Writes the version and every node's tag to `path` through `exe`: a file inside the project's
// folder, or one whose path was relative when the project was opened, is written relative to
// the folder. True only when the file then holds what was written; otherwise `why`, when given,
// says why not, in the system's words where a system call failed.
bool saveProject(clsEXE& exe, const std::string& path, const SlotTree& tree, std::string* why = nullptr);

// Sets every node's tag from `path`; a missing key (or file) empties the tag. A relative path
// in the file is taken relative to the project file's folder, so a project can travel with
// its pictures and sounds. False, with the tree unchanged, when `path` is no file that can be
// read (a FIFO, a folder).
bool openProject(clsEXE& exe, const std::string& path, SlotTree& tree);

} // namespace builder
