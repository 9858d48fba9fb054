// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Maps a file mode to the words used in messages; only a regular file gives the empty string,
// which callers test for. S_ISLNK can only match a mode read with lstat, because stat follows the
// link.
std::string kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a file";
}

} // namespace

std::string notRegularFile(const std::string& path) {
    struct stat st {};
    // When stat fails (nothing at the path, or it cannot be reached), the result is empty, like a
    // regular file, so the problem shows up later when the file is opened.
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

std::string fileFailure(const std::string& path, int error, const std::string& notRegular) {
    if (!notRegular.empty())
        return "'" + path + "' is " + notRegular + ", not a regular file";
    return "'" + path + "': " + std::strerror(error);
}

int readToEnd(int fd, std::string& out, std::size_t largest) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        // Comparing against the room left, rather than adding the sizes, avoids overflow. For
        // example, with largest 100, 90 bytes held and 20 read, 20 > 10 gives -1 and `out` keeps
        // only its 90 bytes.
        if (std::size_t(n) > largest - out.size())
            return -1;
        out.append(buffer, std::size_t(n));
    }
}

RegularFile::RegularFile(const std::string& path, int flags, mode_t mode) : path_(path) {
    // Looked at first, so that a device or FIFO is not even opened.
    struct stat st {};
    const bool noFollow = flags & O_NOFOLLOW;
    // With O_NOFOLLOW, lstat is used so that a link is reported as a link. If the look fails
    // because nothing is there yet, the code goes on to the open, so O_CREAT can still make the
    // file.
    if ((noFollow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) == 0) {
        notRegular_ = kindOf(st.st_mode);
        if (!notRegular_.empty())
            return;
    }
    // O_TRUNC waits until the file is known to be regular. O_NONBLOCK keeps a FIFO swapped in here
    // from blocking the open. O_NOCTTY stops a terminal from becoming the controlling one.
    // O_CLOEXEC keeps the descriptor out of started programs.
    const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        error_ = errno;
        // Records the kind as well, so that failure() names the link instead of only giving the
        // system's loop error.
        if (noFollow && error_ == ELOOP)
            notRegular_ = "a symbolic link";
        return;
    }
    // Something else may have been put there in between.
    if (::fstat(fd, &st) != 0 || !(notRegular_ = kindOf(st.st_mode)).empty()) {
        // A failed fstat keeps its errno, while a wrong kind leaves error 0 so that the message
        // names the kind.
        error_ = notRegular_.empty() ? errno : 0;
        ::close(fd);
        return;
    }
    if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        error_ = errno;
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string RegularFile::failure() const {
    if (isOpen())
        return {};
    return fileFailure(path_, error_, notRegular_);
}

bool RegularFile::close() {
    if (fd_ < 0)
        return true;
    const int fd = fd_;
    // fd_ is cleared before the close, so a failing close does not leave the destructor to close
    // the same number again.
    fd_ = -1;
    if (::close(fd) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

} // namespace platform
