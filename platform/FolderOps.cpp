// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderOps.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openFolder(int parentFd, const std::string& name) {
    return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::optional<std::vector<std::string>> entriesOf(int fd) {
    // The entries are read through a duplicate because closedir closes the descriptor it is
    // handed, and the caller's `fd` must stay open.
    const int copy = ::dup(fd);
    if (copy < 0)
        return std::nullopt;
    // The duplicate shares its read position with `fd`, hence the rewind below: a folder already
    // read through `fd` would otherwise list nothing.
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return std::nullopt;
    }
    ::rewinddir(dir);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

bool isFolder(int parentFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool removeTree(int parentFd, const std::string& name) {
    // Anything but a real folder, a link to a folder included, is unlinked as it stands; a name
    // already gone counts as removed.
    if (!isFolder(parentFd, name))
        return ::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT;
    bool whole = true;
    {
        // The block closes this folder's descriptor before the folder itself is removed below.
        const FileDescriptor folder(openFolder(parentFd, name));
        if (!folder.valid())
            return false;
        const auto names = entriesOf(folder.get());
        if (!names)
            return false;
        // The call comes before `&& whole`, so one failure never skips the remaining entries.
        for (const std::string& inside : *names)
            whole = removeTree(folder.get(), inside) && whole;
    }
    // A folder that kept an entry cannot be removed, so any failure below also shows here.
    return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 && whole;
}

int renameNoReplace(int fromFd, const std::string& from, int toFd, const std::string& to) {
    if (::renameat2(fromFd, from.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only a missing flag or call (EINVAL, ENOSYS) falls back; EEXIST and every other error
    // returns as is.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: the same check, not atomic with the rename.
    if (exists(toFd, to)) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromFd, from.c_str(), toFd, to.c_str());
}

bool exists(int fd, const std::string& name) {
    struct stat st {};
    // Links are not followed, so a link whose target is gone still counts as existing.
    return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace platform
