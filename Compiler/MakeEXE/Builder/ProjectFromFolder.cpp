// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectFromFolder.h"

#include "SlotCheck.h"
#include "SlotTable.h"

#include <filesystem>

namespace builder {

// Walks the slot table in its order. Each slot without children either gets the full path of its
// file under `folder` or is listed in both `empty` and `emptySlots`, at the same position, so line
// n of one names the slot at position n of the other.
FolderProject projectFromFolder(const std::string& folder) {
    FolderProject project{SlotTree::standard(), {}, {}};
    // The tags are full, normalized paths, so they do not depend on the working folder when the
    // project is later saved beside or away from them.
    const std::filesystem::path root = std::filesystem::absolute(folder).lexically_normal();
    for (const extractor::Slot& slot : extractor::slotTable()) {
        if (project.tree.hasChildren(slot.index))
            continue; // categories carry no file of their own
        const std::string place = placeOf(project.tree, slot.index);
        if (slot.asset.empty()) {
            project.empty.push_back(place + ": not unpacked to any file");
            project.emptySlots.push_back(slot.index);
            continue;
        }
        const std::filesystem::path file = root / std::string(slot.asset);
        // With the error_code form, a path that cannot be looked at, such as one in a folder
        // without permission, counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            project.tree.node(slot.index).tag = file.string();
        else {
            project.empty.push_back(place + ": no file " + std::string(slot.asset));
            project.emptySlots.push_back(slot.index);
        }
    }
    return project;
}

} // namespace builder
