// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace extractor {

// Called after each step that changes the file system, with what was done ("staged X", "swap
// begun", "moved aside X", "moved in X", "cleared X", "staging removed"), so that a test can
// stop the run there as a kill would.
using StepHook = std::function<void(const std::string& done)>;

// A Buddies folder, open and locked against other writers (an advisory lock on the folder) for as
// long as this lives. Raises std::runtime_error when the folder cannot be opened, or when another
// run keeps it locked for more than a few seconds.
class FolderLock {
public:
    explicit FolderLock(std::string folder);
    FolderLock(FolderLock&& other) noexcept;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock& operator=(FolderLock&&) = delete;

    const std::string& folder() const { return folder_; }
    int fd() const { return fd_; }

private:
    std::string folder_;
    int fd_ = -1;
};

// Whether a run that ended left a staging folder in the locked folder `folderFd`, which the next
// writer removes, finishing its swap first when one had begun.
bool hasStaleStaging(int folderFd);

// Replaces the buddy tree in one folder (the Buddies folder) and writes nowhere else.
//
// The new tree is written whole into a private staging folder ".Extractor-<pid>-XXXXXX" inside
// the folder, below "new/". commit() then swaps it in entry by entry at the top of the tree
// (folders like "Images", and files like "Settings.ini"): the old entries are renamed into the
// staging folder's "old/", files first, then the new ones are renamed into place, files last, so
// that the arrival of the description means the tree is complete. The old tree is then cleared:
// files and folders of the buddy tree (`ownFiles` and the folders they lie in) are removed, and
// anything else found in it is moved back to its place in the new tree, so nothing a user kept
// there is lost. Only one writer works in a folder at a time (an advisory lock on the folder).
//
// A run that was killed leaves its staging folder behind; the next writer in the folder removes
// it, once the run that made it has ended: before "old/" exists, the swap has not begun and the
// staging folder goes as it is; after that, "new/" is complete and the swap is finished first,
// so the tree ends up whole, the new buddy's. Nothing is ever followed through a symbolic link:
// a link in the old tree is moved or removed as a link, and a link where the tree needs a folder
// is refused. Failures raise std::runtime_error with the path and the reason; whatever this run
// made is removed again and a swap under way is undone.
class BuddyFolderWriter {
public:
    BuddyFolderWriter(std::string folder, std::vector<std::string> ownFiles, StepHook hook = {});
    // Writes in a folder whose lock the caller already holds.
    BuddyFolderWriter(FolderLock lock, std::vector<std::string> ownFiles, StepHook hook = {});
    ~BuddyFolderWriter();
    BuddyFolderWriter(const BuddyFolderWriter&) = delete;
    BuddyFolderWriter& operator=(const BuddyFolderWriter&) = delete;

    // Writes `bytes` as the new content of `relative` (a "/"-separated path of `ownFiles`).
    // Refuses a path whose place in the present tree is taken by a link or a non-folder where a
    // folder belongs, or by a folder where the file belongs.
    void stage(std::string_view relative, std::string_view bytes);

    // A path in the staging folder for `relative`, for writers that take a file name; whatever
    // they leave there is swapped in by commit(). Checked as stage() checks.
    std::string stagedPath(std::string_view relative);

    // Swaps the staged tree in, as described above.
    void commit();

    // The name of this run's staging folder, inside the folder.
    const std::string& stagingName() const { return stagingName_; }

    // The folder, open and locked while this lives.
    int folderFd() const { return rootFd_; }

private:
    int stagingFolderFd(const std::string& relativeFolder);
    void checkPresentTree(const std::string& relative);
    std::string display(std::string_view relative) const;
    void step(const std::string& done) const;

    FolderLock lock_;
    std::string folder_;
    std::set<std::string> ownFiles_;
    StepHook hook_;
    int rootFd_ = -1;
    std::string stagingName_;
    int stagingFd_ = -1;
    std::map<std::string, int> newFds_; // folders below "new/"; "" is "new/" itself
    std::vector<std::string> topNames_; // the entries at the top of the staged tree
    bool committed_ = false;
};

} // namespace extractor
