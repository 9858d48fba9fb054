// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnpackRecord.h"

#include "platform/FileDescriptor.h"
#include "platform/FolderOps.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace extractor {

namespace {

using Fd = platform::FileDescriptor;

// The record is a few kB; anything much larger is not one.
constexpr std::size_t LargestRecord = 1 << 20;

const std::string TemporaryName = std::string(UnpackRecordName) + ".new";

std::string nanoseconds(const timespec& t) {
    std::string ns = std::to_string(t.tv_nsec);
    return std::to_string(t.tv_sec) + "." + std::string(9 - std::min<std::size_t>(ns.size(), 9), '0') + ns;
}

// What tells one file, and one state of it, from every other.
std::string identity(const struct stat& st) {
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) +
           " " + nanoseconds(st.st_mtim) + " " + nanoseconds(st.st_ctim);
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The folder `relative` ("" for the Buddies folder itself) opened without following a link, with
// the folders on the way kept in `open`; -1 when it is missing or not a real folder.
int folderFd(int rootFd, const std::string& relative, std::map<std::string, Fd>& open) {
    if (relative.empty())
        return rootFd;
    if (auto it = open.find(relative); it != open.end())
        return it->second.get();
    const std::size_t slash = relative.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : relative.substr(0, slash);
    const int parentFd = folderFd(rootFd, parent, open);
    Fd fd(parentFd < 0 ? -1 : platform::openFolder(parentFd, relative.substr(slash + 1)));
    const int result = fd.get();
    open.emplace(relative, std::move(fd));
    return result;
}

} // namespace

UnpackRecord::UnpackRecord(const std::string& modulePath, const std::string& descriptionPath,
                           std::vector<std::string> treeFiles)
    : treeFiles_(std::move(treeFiles)) {
    // The clock the file system takes its times from, read before the files are looked at: a
    // source whose ctime is not older may still change in this tick without its times showing it.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (modulePath.find('\n') != std::string::npos || descriptionPath.find('\n') != std::string::npos)
        return; // one line per file
    // As the run reads them: through links.
    struct stat module {};
    if (::stat(modulePath.c_str(), &module) != 0 || !S_ISREG(module.st_mode))
        return;
    std::string lines = "module " + identity(module) + " " + modulePath + "\n";
    settled_ = before(module.st_ctim, now);
    struct stat description {};
    if (::stat(descriptionPath.c_str(), &description) == 0) {
        lines += "description " + identity(description) + " " + descriptionPath + "\n";
        settled_ = settled_ && before(description.st_ctim, now);
    } else if (errno == ENOENT) {
        lines += "description none " + descriptionPath + "\n";
    } else {
        return;
    }
    sources_ = std::move(lines);
}

std::optional<std::string> UnpackRecord::describe(int rootFd) const {
    if (!sources_)
        return std::nullopt;
    std::string text = "Extractor unpack record\nformat " + std::to_string(UnpackFormat) + "\n" + *sources_;
    std::map<std::string, Fd> open;
    for (const std::string& file : treeFiles_) {
        const std::size_t slash = file.rfind('/');
        const int fd = folderFd(rootFd, slash == std::string::npos ? "" : file.substr(0, slash), open);
        struct stat st {};
        if (fd < 0 ||
            ::fstatat(fd, file.c_str() + (slash == std::string::npos ? 0 : slash + 1), &st,
                      AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            return std::nullopt;
        text += "file " + identity(st) + " " + file + "\n";
    }
    return text + "end\n";
}

bool UnpackRecord::vouches(int rootFd) const {
    const std::optional<std::string> expected = describe(rootFd);
    if (!expected)
        return false;
    const Fd fd(::openat(rootFd, std::string(UnpackRecordName).c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        std::size_t(st.st_size) != expected->size() || expected->size() > LargestRecord)
        return false;
    std::string found(expected->size() + 1, '\0'); // one more: a record that grew meanwhile
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), found.data() + got, found.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0 || (got += std::size_t(n)) == found.size())
            break;
    }
    found.resize(got);
    return found == *expected;
}

void UnpackRecord::remove(int rootFd) {
    // A record that cannot be removed vouches for nothing once the tree changes: the files it names
    // are then other files, with other inodes.
    ::unlinkat(rootFd, std::string(UnpackRecordName).c_str(), 0);
}

bool UnpackRecord::write(int rootFd) const {
    if (!settled_)
        return false;
    const std::optional<std::string> text = describe(rootFd);
    if (!text)
        return false;
    ::unlinkat(rootFd, TemporaryName.c_str(), 0); // left by a run that was killed
    Fd fd(
        ::openat(rootFd, TemporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid())
        return false;
    if (!platform::writeAll(fd.get(), *text) || !fd.close() ||
        ::renameat(rootFd, TemporaryName.c_str(), rootFd, std::string(UnpackRecordName).c_str()) != 0) {
        ::unlinkat(rootFd, TemporaryName.c_str(), 0);
        return false;
    }
    return true;
}

} // namespace extractor
