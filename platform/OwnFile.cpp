// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnFile.h"

#include "FileDescriptor.h"
#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int createExclusive(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
}

// What stands at `path` itself, links not followed, in RegularFile's words.
std::string kindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return "a symbolic link";
    return notRegularFile(path);
}

} // namespace

OwnFileWrite createOwnFile(const std::string& path, std::string_view bytes) {
    const auto refused = [&](const std::string& kind) {
        return OwnFileWrite{fileFailure(path, 0, kind), kind};
    };
    const auto failed = [&](int error) { return OwnFileWrite{fileFailure(path, error), {}}; };
    FileDescriptor fd(createExclusive(path));
    if (!fd.valid() && errno == EEXIST) {
        // Only a plain file is ours to replace: it goes by its name and a new one is made in its
        // place, so even a file linked elsewhere by a hard link keeps its bytes.
        if (const std::string other = kindAt(path); !other.empty())
            return refused(other);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return failed(errno);
        fd = FileDescriptor(createExclusive(path));
    }
    if (!fd.valid()) {
        const int error = errno;
        if (error == EEXIST || error == ELOOP) // something was put there in between
            return refused(kindAt(path).empty() ? std::string("not a file") : kindAt(path));
        return failed(error);
    }
    if (!writeAll(fd.get(), bytes) || !fd.close()) {
        const int error = errno;
        ::unlink(path.c_str());
        return failed(error);
    }
    return {};
}

bool isOwnFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int openOwnFile(const std::string& path) {
    RegularFile file(path, O_RDONLY | O_NOFOLLOW);
    return file.release();
}

bool removeOwnFile(const std::string& path) {
    return isOwnFile(path) && ::unlink(path.c_str()) == 0;
}

} // namespace platform
