// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuddyFolderWriter.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace extractor {

// Unpacks the buddy module at `modulePath` into the Buddies folder: the one that holds it, or the
// user's own when the module is an installed one (platform::unpackFolderFor);
// every slot's file to its asset path, then Settings.ini, copied from the description file beside
// the module ("<module name without .exe>.ini", never Settings.ini itself) or derived from the
// pictures and sounds. The module is read one record at a time (ModuleStream), its header before
// anything else; every picture is decoded whole (checkSlotFile()) and every file staged as it
// comes, so the tree in place changes only once the whole module has been found sound; the new
// tree replaces the old one through BuddyFolderWriter, Settings.ini last, so its arrival means
// the tree is complete. Raises std::runtime_error (ModuleError for a damaged module) with a
// message that names the fault. A run that finds, by the record the last unpack left
// (UnpackRecord), that the tree in place is the one it would write, ends there without reading the
// module or writing anything. `step` is for tests (see StepHook).
void extractModule(const std::string& modulePath, const StepHook& step = {});

// Every file of an unpacked buddy tree, relative to the Buddies folder: the slots' asset files and
// Settings.ini.
std::vector<std::string> buddyTreeFiles();

// The description file that belongs to a module: beside it, its name without ".exe" plus ".ini".
std::string descriptionPathOf(const std::string& modulePath);

// The command line "Extractor MODULE -Extract": returns the exit status (0 done, 1 failed,
// 2 wrong usage) and writes any message, prefixed with the program's name, to `err`.
int runExtractor(const std::vector<std::string>& args, std::ostream& err);

} // namespace extractor
