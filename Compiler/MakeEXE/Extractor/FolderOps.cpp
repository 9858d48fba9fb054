/*
 * Folder operations that work relative to an open folder descriptor and never follow a symbolic
 * link: folders are opened with O_NOFOLLOW and entries are examined with AT_SYMLINK_NOFOLLOW, so a
 * link is removed, renamed or found as itself. Failures come back as -1 with errno, as false or as
 * an empty list, never as exceptions.
 */
#include "FolderOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace extractor {

int openFolder(int parentFd, const std::string& name) {
    return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::vector<std::string> entriesOf(int fd) {
    std::vector<std::string> names;
    // The listing uses a duplicate because closedir closes the descriptor that fdopendir took,
    // while the caller keeps `fd`; rewinddir restarts at the first entry whatever offset the
    // shared descriptor had.
    const int copy = ::dup(fd);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// True when the name is gone at the end, including when it never existed; removal goes on past a
// failing entry, so as much as possible is removed.
bool removeTree(int parentFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT;
    const int fd = openFolder(parentFd, name);
    if (fd < 0)
        return false;
    bool all = true;
    for (const std::string& entry : entriesOf(fd))
        all = removeTree(fd, entry) && all;
    ::close(fd);
    return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 && all;
}

int renameNoReplace(int fromFd, const std::string& from, int toFd, const std::string& to) {
    if (::renameat2(fromFd, from.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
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
    return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace extractor
