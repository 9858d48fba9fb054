// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Removal inside one folder tree that never reaches outside it. The folders below the root are
// opened one at a time without following symbolic links: a link met anywhere below the root is
// never entered, and where a removal meets one it removes the link itself, never what it points
// to. Paths below the root are written with "\" or "/" ("Images\Normal/Blink\"); "." and ".."
// are refused. Each call reports only whether it did all it was asked; callers that must go on
// whatever happens simply ignore the result.
class FolderTree {
public:
    // The root itself is opened as given (it may be reached through links of the user's own).
    explicit FolderTree(const std::string& root);
    ~FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // Removes every entry directly in `folder` that is not a folder: files, and links (as links,
    // whatever they point to). Folders inside it stay.
    bool removeFiles(std::string_view folder);
    // Removes `folder` when it is empty. A link in its place is removed as a link.
    bool removeFolder(std::string_view folder);
    // Removes `path` and, when it is a folder, everything below it; links are removed as links.
    bool removeAll(std::string_view path);

private:
    int rootFd_ = -1;
};

} // namespace platform
