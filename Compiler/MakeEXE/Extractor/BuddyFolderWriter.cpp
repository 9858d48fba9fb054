#include "BuddyFolderWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace extractor {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

std::vector<std::string> componentsOf(std::string_view relative) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos)
            slash = relative.size();
        std::string part(relative.substr(start, slash - start));
        if (part.empty() || part == "." || part == "..")
            throw std::runtime_error("refusing the path \"" + std::string(relative) +
                                     "\": it must name a file below the Buddies folder");
        parts.push_back(std::move(part));
        start = slash + 1;
    }
    return parts;
}

std::pair<std::string, std::string> splitFolder(std::string_view relative) {
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string_view::npos)
        return {"", std::string(relative)};
    return {std::string(relative.substr(0, slash)), std::string(relative.substr(slash + 1))};
}

} // namespace

BuddyFolderWriter::BuddyFolderWriter(std::string folder) : folder_(std::move(folder)) {
    rootFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd_ < 0)
        fail("cannot open the Buddies folder \"" + folder_ + "\"", errno);
    folderFds_[""] = rootFd_;

    std::string pattern = folder_ + "/.Extractor-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        fail("cannot make a staging folder in \"" + folder_ + "\"", errno);
    stagingName_ = pattern.substr(folder_.size() + 1);
    stagingFd_ = ::openat(rootFd_, stagingName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (stagingFd_ < 0) {
        const int error = errno;
        ::unlinkat(rootFd_, stagingName_.c_str(), AT_REMOVEDIR);
        ::close(rootFd_);
        fail("cannot open the staging folder in \"" + folder_ + "\"", error);
    }
}

BuddyFolderWriter::~BuddyFolderWriter() {
    // Whatever is still in the staging folder did not make it into place: remove it all.
    if (stagingFd_ >= 0) {
        if (DIR* dir = ::fdopendir(::dup(stagingFd_))) {
            std::vector<std::string> names;
            while (dirent* entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            }
            ::closedir(dir);
            for (const std::string& name : names)
                ::unlinkat(stagingFd_, name.c_str(), 0);
        }
        ::close(stagingFd_);
        ::unlinkat(rootFd_, stagingName_.c_str(), AT_REMOVEDIR);
    }
    for (auto& [name, fd] : folderFds_)
        ::close(fd);
}

std::string BuddyFolderWriter::display(std::string_view relative) const {
    return folder_ + "/" + std::string(relative);
}

int BuddyFolderWriter::folderFd(const std::string& relativeFolder) {
    if (auto it = folderFds_.find(relativeFolder); it != folderFds_.end())
        return it->second;
    auto [parent, name] = splitFolder(relativeFolder);
    const int parentFd = folderFd(parent);
    int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(parentFd, name.c_str(), 0777) != 0 && errno != EEXIST)
            fail("cannot create the folder \"" + display(relativeFolder) + "\"", errno);
        fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            throw std::runtime_error("\"" + display(relativeFolder) +
                                     "\" is a symbolic link: the Extractor writes only inside the Buddies "
                                     "folder and does not follow links out of it");
        if (error == ENOTDIR)
            throw std::runtime_error("\"" + display(relativeFolder) + "\" is in the way: it is not a folder");
        fail("cannot open the folder \"" + display(relativeFolder) + "\"", error);
    }
    folderFds_[relativeFolder] = fd;
    return fd;
}

void BuddyFolderWriter::prepare(std::string_view relative) {
    componentsOf(relative); // validates the shape of the path
    auto [parent, name] = splitFolder(relative);
    const int fd = folderFd(parent);
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
        throw std::runtime_error("\"" + display(relative) + "\" is in the way: it is a folder, not a file");
}

std::string BuddyFolderWriter::stagedName(std::string_view relative) {
    std::string name = std::to_string(staged_.size());
    staged_.emplace_back(std::string(relative), name);
    return name;
}

void BuddyFolderWriter::stage(std::string_view relative, std::string_view bytes) {
    const std::string name = stagedName(relative);
    const int fd =
        ::openat(stagingFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        fail("cannot write a staging file for \"" + display(relative) + "\"", errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            fail("cannot write \"" + display(relative) + "\"", error);
        }
        done += std::size_t(n);
    }
    if (::close(fd) != 0)
        fail("cannot write \"" + display(relative) + "\"", errno);
}

std::string BuddyFolderWriter::stagedPath(std::string_view relative) {
    return folder_ + "/" + stagingName_ + "/" + stagedName(relative);
}

void BuddyFolderWriter::commit() {
    for (const auto& [relative, name] : staged_) {
        auto [parent, finalName] = splitFolder(relative);
        if (::renameat(stagingFd_, name.c_str(), folderFd(parent), finalName.c_str()) != 0)
            fail("cannot move \"" + display(relative) + "\" into place", errno);
    }
    staged_.clear();
}

} // namespace extractor
