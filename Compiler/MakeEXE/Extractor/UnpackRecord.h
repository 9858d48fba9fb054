// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace extractor {

// The record's file in the Buddies folder. It is a file, not a folder, and its name is no staging
// folder's (".Extractor-..."); it is no file of the buddy tree either.
inline constexpr std::string_view UnpackRecordName = ".Extractor.unpacked";

// The version of what the unpacking writes. Bump it with every change that makes the Extractor
// write other files or other bytes from the same module and description, so that no record left
// by an earlier version vouches for a tree this one would write differently.
inline constexpr int UnpackFormat = 1;

// What a run unpacked from and what it wrote, so that a later run can prove, with stat() calls
// only and without reading the module, that unpacking again would change nothing.
//
// The record holds UnpackFormat; the module's and the description's identity as the run found
// them before reading them (device, inode, size, mtime and ctime in ns, or that the description
// was absent); and the same identity of every file of the tree (buddyTreeFiles()) as found after
// the swap, reached without following links. Nothing can be done to a file that keeps all of that
// as it was: any write, touch, replacement or rename changes its ctime, which no user can set, or
// its inode. A later run that finds every line the same would write the very same tree. A record
// that cannot be read, is malformed, has another format or differs anywhere vouches for nothing.
//
// All of it is used with the folder's lock held (FolderLock): no other run changes the tree then.
class UnpackRecord {
public:
    // Takes the identity of the module and of its description now: before they are read, so that
    // a change made while the run reads them shows in the record. `treeFiles` are "/"-separated
    // paths below the Buddies folder.
    UnpackRecord(const std::string& modulePath, const std::string& descriptionPath,
                 std::vector<std::string> treeFiles);

    // Whether the module could be looked at (it exists); a record can vouch only then.
    bool stamped() const { return sources_.has_value(); }

    // Whether the record in the open Buddies folder `folderFd` vouches for the tree in it.
    bool vouches(int folderFd) const;

    // Removes the record from the folder: done before a run begins to change the tree, so that a
    // run that is killed leaves no record of a tree it has half replaced.
    static void remove(int folderFd);

    // Records the tree now in the folder (just swapped in) as unpacked from the sources, through
    // a temporary file renamed into place. Writes nothing and returns false when it cannot be
    // proven later: the sources changed in the very tick of the clock in which they were looked at
    // (a change later in that tick could keep their times), a file of the tree is missing, or the
    // writing failed. The unpacking stands either way; the next run unpacks again.
    bool write(int folderFd) const;

private:
    std::optional<std::string> describe(int folderFd) const;

    std::vector<std::string> treeFiles_;
    std::optional<std::string> sources_; // the lines on the module and the description
    bool settled_ = false;               // no source changed in the tick they were looked at
};

} // namespace extractor
