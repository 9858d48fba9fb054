#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace extractor {

// Puts files under one folder (the Buddies folder) and nowhere else. Every file is first written
// into a private staging folder inside it and then renamed into place, so a reader never sees a
// half-written file. The folders on the way are opened one by one without following symbolic
// links, so a link planted inside the tree cannot send a write outside it; a link at a file's own
// name is replaced by the file, its target is left alone. Failures raise std::runtime_error with
// the path and the reason.
class BuddyFolderWriter {
public:
    explicit BuddyFolderWriter(std::string folder);
    ~BuddyFolderWriter();
    BuddyFolderWriter(const BuddyFolderWriter&) = delete;
    BuddyFolderWriter& operator=(const BuddyFolderWriter&) = delete;

    // Makes sure the folders that `relative` (a "/"-separated path below the folder) lies in exist
    // as real folders and that its name is free for a file. Creates missing folders.
    void prepare(std::string_view relative);

    // Writes `bytes` as the staged content of `relative`.
    void stage(std::string_view relative, std::string_view bytes);

    // A path in the staging folder for `relative`, for writers that take a file name; whatever
    // they leave there is moved into place by commit().
    std::string stagedPath(std::string_view relative);

    // Renames the staged files into place, in the order they were staged.
    void commit();

private:
    int folderFd(const std::string& relativeFolder);
    std::string display(std::string_view relative) const;
    std::string stagedName(std::string_view relative);

    std::string folder_;
    int rootFd_ = -1;
    std::string stagingName_;
    int stagingFd_ = -1;
    std::map<std::string, int> folderFds_;                    // "" is the root
    std::vector<std::pair<std::string, std::string>> staged_; // relative path, staged file name
};

} // namespace extractor
