// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderTree.h"

#include "platform/FileDescriptor.h"
#include "platform/FolderOps.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

using Fd = platform::FileDescriptor;

// The names of a path below the root; nothing for a path that would climb out of it.
std::optional<std::vector<std::string>> namesOf(std::string_view path) {
    std::vector<std::string> names;
    std::string name;
    // The loop runs one step past the end so that a last name with no separator after it is taken
    // too.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            // One "." or ".." anywhere refuses the whole path, even "a/../a", which would stay
            // inside the root.
            if (name == "." || name == "..")
                return std::nullopt;
            // Empty names are dropped: "Images\Normal/Blink\" gives Images, Normal, Blink, and ""
            // gives no names, meaning the root itself.
            if (!name.empty())
                names.push_back(std::move(name));
            name.clear();
        } else {
            name += path[i];
        }
    }
    return names;
}

// Opens the folder reached from `fd` by `names`, one folder at a time, never through a link.
Fd openBelow(int fd, const std::vector<std::string>& names, std::size_t count) {
    // A duplicate, so that replacing `current` never closes the root's own descriptor; with a
    // count of 0 it is the root that comes back.
    Fd current(::dup(fd));
    for (std::size_t i = 0; i < count && current.valid(); ++i)
        current = Fd(openFolder(current.get(), names[i]));
    return current;
}

} // namespace

FolderTree::FolderTree(const std::string& root)
    : rootFd_(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderTree::~FolderTree() {
    if (rootFd_ >= 0)
        ::close(rootFd_);
}

bool FolderTree::removeFiles(std::string_view folder) {
    const auto names = namesOf(folder);
    // `rootFd_` is -1 when the constructor could not open the root.
    if (rootFd_ < 0 || !names)
        return false;
    const Fd fd = openBelow(rootFd_, *names, names->size());
    if (!fd.valid())
        return false;
    const auto entries = entriesOf(fd.get());
    if (!entries)
        return false;
    bool all = true;
    for (const std::string& name : *entries) {
        // isFolder does not follow links, so a link to a folder is unlinked here as a link.
        if (!isFolder(fd.get(), name))
            all = (::unlinkat(fd.get(), name.c_str(), 0) == 0 || errno == ENOENT) && all;
    }
    return all;
}

bool FolderTree::removeFolder(std::string_view folder) {
    const auto names = namesOf(folder);
    // No names would mean the root itself, which is never removed.
    if (rootFd_ < 0 || !names || names->empty())
        return false;
    const Fd parent = openBelow(rootFd_, *names, names->size() - 1);
    if (!parent.valid())
        return false;
    const std::string& name = names->back();
    struct stat st {};
    // Links are not followed, so the last name is judged as it stands.
    if (::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(st.st_mode))
        return ::unlinkat(parent.get(), name.c_str(), 0) == 0;
    // A regular file fails without being removed, and a folder that still has entries cannot be
    // removed.
    return S_ISDIR(st.st_mode) && ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR) == 0;
}

bool FolderTree::removeAll(std::string_view path) {
    const auto names = namesOf(path);
    if (rootFd_ < 0 || !names || names->empty())
        return false;
    const Fd parent = openBelow(rootFd_, *names, names->size() - 1);
    // Only the folders above the last name are opened; removeTree decides between file, link and
    // folder.
    return parent.valid() && removeTree(parent.get(), names->back());
}

} // namespace platform
