#pragma once

#include "SlotTree.h"
#include "StatusMessages.h"
#include "clsEXE.h"

#include <functional>
#include <string>
#include <vector>

namespace builder {

// Turns a project into a buddy module file: the 24-byte header, the text record "[Start]",
// then one text record per node in index order, "|" followed by the node's whole file.
class ModuleCompiler {
public:
    // Every node that needs a file has one: leaves must have a tag, while a category (a node
    // with children) passes empty and then gets the empty record.
    static bool definitionTest(const SlotTree& tree);
    // Every tag names an existing file (FileExists); empty category tags are not looked up.
    static bool existenceTest(const SlotTree& tree);

    // Reports "Checking images", then runs both tests and reports the first one that fails.
    static bool check(const SlotTree& tree, const StatusSink& status);

    // Writes the module to `target`, replacing any file there. Reports the progress after
    // each file and calls `between` so that the caller can handle its events; reports "Done"
    // at the end. A file that cannot be read or a target that cannot be written stops the
    // run with a message that names the file, and the partial target is removed.
    static bool compile(const std::vector<std::string>& tags, const std::string& target,
                        const std::string& header, const clsEXE& exe, const StatusSink& status,
                        const std::function<void()>& between);
};

} // namespace builder
