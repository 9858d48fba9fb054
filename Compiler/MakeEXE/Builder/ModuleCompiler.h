// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotCheck.h"
#include "SlotTree.h"
#include "StatusMessages.h"
#include "clsEXE.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace builder {

// Turns a project into a buddy module file: the 24-byte header, the text record "[Start]",
// then one text record per node in index order, "|" followed by the node's whole file.
class ModuleCompiler {
public:
    // Reports "Checking images", then looks at every slot (checkSlots) and returns what it found.
    static std::vector<SlotProblem> check(const SlotTree& tree, const StatusSink& status);

    // Why `target` must not be written, or nothing when it may: a target that is one of the
    // project's own files (`inputs`: every slot's file, and the project file when there is one),
    // also under another name, through a link or a hard link, or that is not a regular file
    // (a folder, a device, a FIFO). A symbolic link is fine: the module replaces the link.
    static std::optional<std::string> refuseTarget(const std::string& target,
                                                   const std::vector<std::string>& inputs,
                                                   const SlotTree* tree = nullptr);

    // Writes the module to `target`. The module is written to a new file beside the target and
    // takes the target's name only when it is complete, so a failure or a kill on the way leaves
    // the previous module untouched. Reports the progress after each file and calls `between`
    // so that the caller can handle its events; reports "Done" at the end. A refused target,
    // a file that cannot be read or a target that cannot be written stops the run with a
    // message that names it.
    static bool compile(const std::vector<std::string>& tags, const std::string& target,
                        const std::vector<std::string>& inputs, const std::string& header, const clsEXE& exe,
                        const StatusSink& status, const std::function<void()>& between);
};

} // namespace builder
