// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileReplace.h"

#include "RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The file a path finally names: symbolic links are followed (a relative link from its own
// folder), so that a write lands in the link's target and the link stays. Fails with ELOOP
// after as many links as the system itself follows.
std::optional<std::string> followLinks(std::string path) {
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        target.resize(std::size_t(n));
        if (!target.empty() && target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

} // namespace

FileWriteLock::FileWriteLock(const char* fileName, bool create) {
    const int saved = errno;
    const auto target = followLinks(fileName);
    for (int tries = 0; target && tries < 100 && !file_.valid(); ++tries) {
        FileDescriptor f(::open(target->c_str(),
                                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
        if (!f.valid() || ::flock(f.get(), LOCK_EX) != 0)
            break;
        struct stat held {
        }, named{};
        if (::fstat(f.get(), &held) == 0 && ::stat(target->c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            file_ = std::move(f);
    }
    errno = saved;
}

namespace {

// Rewrites the existing file itself: its mode, owner and links stay as they are. Not atomic, so
// only for a file whose folder takes no new file, or whose owner a new file could not keep.
bool writeInPlace(const std::string& path, const std::string& text, bool durable) {
    RegularFile file(path, O_WRONLY);
    if (!file.isOpen()) {
        if (!file.notRegular().empty())
            errno = EINVAL;
        else
            errno = file.error();
        return false;
    }
    // Room for a longer text is taken first: when the disk has none, the old text is still whole.
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return false;
    if (off_t(text.size()) > st.st_size) {
        const int cause = ::posix_fallocate(file.fd(), 0, off_t(text.size()));
        if (cause != 0) {
            if (::ftruncate(file.fd(), st.st_size) != 0) {
                // The old size could not be restored either; the cause above is what matters.
            }
            errno = cause;
            return false;
        }
    }
    if (!writeAll(file.fd(), text, 0) || ::ftruncate(file.fd(), off_t(text.size())) != 0)
        return false;
    if (durable && ::fsync(file.fd()) != 0)
        return false;
    if (!file.close()) {
        errno = file.error();
        return false;
    }
    return true;
}

} // namespace

bool replaceFileText(const char* fileName, const std::string& text, bool durable) {
    const auto target = followLinks(fileName);
    if (!target)
        return false;
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;

    std::string temp = *target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        if (exists && (cause == EACCES || cause == EPERM || cause == EROFS))
            return writeInPlace(*target, text, durable);
        errno = cause;
        return false;
    }
    auto giveUp = [&](int cause) {
        ::close(fd);
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    };
    if (exists) {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return writeInPlace(*target, text, durable);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return giveUp(errno);
    } else {
        // The usual permissions of a new file of the user's rather than mkstemp's 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return giveUp(errno);
    }
    if (!writeAll(fd, text, 0))
        return giveUp(errno);
    // Written out before it takes the old file's name: a crash then leaves the old text or the
    // new one, never an empty file.
    if (durable && ::fsync(fd) != 0)
        return giveUp(errno);
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    }
    if (std::rename(temp.c_str(), target->c_str()) != 0) {
        const int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    }
    return true;
}

} // namespace platform
