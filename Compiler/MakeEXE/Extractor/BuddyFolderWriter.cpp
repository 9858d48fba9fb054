// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddyFolderWriter.h"

#include "platform/FileDescriptor.h"
#include "platform/FolderOps.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace extractor {

namespace {

using platform::exists;
using platform::openFolder;
using platform::removeTree;
using platform::renameNoReplace;

// The names in an open folder; none when it cannot be read.
std::vector<std::string> entriesOf(int fd) {
    return platform::entriesOf(fd).value_or(std::vector<std::string>{});
}

constexpr std::string_view StagingPrefix = ".Extractor-";
constexpr const char* NewTree = "new";
constexpr const char* OldTree = "old";
// How long a run waits for another one that is unpacking into the same folder.
constexpr auto LockWait = std::chrono::seconds(8);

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

void call(const StepHook& step, const std::string& done) {
    if (step)
        step(done);
}

bool isFolder(int fd, const std::string& name) {
    struct stat st {};
    return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

using Fd = platform::FileDescriptor;

// Every folder an own file lies in, as "/"-separated paths.
std::set<std::string> foldersOf(const std::set<std::string>& files) {
    std::set<std::string> folders;
    for (const std::string& file : files) {
        for (std::size_t slash = file.find('/'); slash != std::string::npos;
             slash = file.find('/', slash + 1))
            folders.insert(file.substr(0, slash));
    }
    return folders;
}

// The entries at the top of a staged tree in the order they are put in place: folders first,
// files last, so the description is the last to arrive. Moving aside runs the other way round.
std::vector<std::string> placingOrder(int treeFd) {
    std::vector<std::string> folders, files;
    for (std::string& name : entriesOf(treeFd))
        (isFolder(treeFd, name) ? folders : files).push_back(std::move(name));
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

// Moves the present entries aside into "old/" and the staged ones from "new/" into place. Picks
// up where a killed run stopped: an entry already aside or already in place is not moved again.
void finishSwap(int rootFd, int stagingFd, const std::string& folder, const StepHook& step) {
    const Fd newFd(openFolder(stagingFd, NewTree));
    const Fd oldFd(openFolder(stagingFd, OldTree));
    if (newFd.get() < 0 || oldFd.get() < 0)
        fail("cannot open the staging folder in \"" + folder + "\"", errno);
    const std::vector<std::string> names = placingOrder(newFd.get());
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!exists(rootFd, *name) || exists(oldFd.get(), *name))
            continue;
        if (renameNoReplace(rootFd, *name, oldFd.get(), *name) != 0)
            fail("cannot move the previous buddy's \"" + folder + "/" + *name + "\" aside", errno);
        call(step, "moved aside " + *name);
    }
    for (const std::string& name : names) {
        if (renameNoReplace(newFd.get(), name, rootFd, name) != 0)
            fail("cannot move \"" + folder + "/" + name + "\" into place", errno);
        call(step, "moved in " + name);
    }
}

// Puts back what finishSwap() did, as far as it can: the new entries return to "new/", the
// previous ones to their places. Returns false when something stayed where it was.
bool undoSwap(int rootFd, int stagingFd, const std::vector<std::string>& names) {
    const Fd newFd(openFolder(stagingFd, NewTree));
    const Fd oldFd(openFolder(stagingFd, OldTree));
    if (newFd.get() < 0 || oldFd.get() < 0)
        return false;
    bool all = true;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!exists(newFd.get(), *name) && exists(rootFd, *name))
            all = renameNoReplace(rootFd, *name, newFd.get(), *name) == 0 && all;
    }
    for (const std::string& name : names) {
        if (exists(oldFd.get(), name))
            all = renameNoReplace(oldFd.get(), name, rootFd, name) == 0 && all;
    }
    return all;
}

// Clears the previous tree in `oldFd` (below `prefix`): the buddy's own files and folders go,
// anything else is moved back to the same place in the present tree (`liveFd`, or -1 when that
// folder is not there), never over something that is there.
void retire(int oldFd, int liveFd, const std::string& prefix, const std::set<std::string>& ownFiles,
            const std::set<std::string>& ownFolders, const StepHook& step) {
    for (const std::string& name : entriesOf(oldFd)) {
        const std::string relative = prefix + name;
        const bool folder = isFolder(oldFd, name);
        if (folder && ownFolders.count(relative)) {
            const Fd sub(openFolder(oldFd, name));
            const Fd liveSub(liveFd >= 0 ? openFolder(liveFd, name) : -1);
            if (sub.get() >= 0)
                retire(sub.get(), liveSub.get(), relative + "/", ownFiles, ownFolders, step);
            ::unlinkat(oldFd, name.c_str(), AT_REMOVEDIR);
        } else if (!folder && ownFiles.count(relative)) {
            ::unlinkat(oldFd, name.c_str(), 0);
        } else if (liveFd >= 0) {
            renameNoReplace(oldFd, name, liveFd, name);
        }
        if (prefix.empty())
            call(step, "cleared " + name);
    }
}

// Clears "old/" after a completed swap and removes the staging folder. Something that could not
// be moved back keeps the staging folder (and itself) where it is.
void retireAndRemove(int rootFd, const std::string& stagingName, const std::set<std::string>& ownFiles,
                     const StepHook& step) {
    {
        const Fd stagingFd(openFolder(rootFd, stagingName));
        if (stagingFd.get() < 0)
            return;
        if (const Fd oldFd(openFolder(stagingFd.get(), OldTree)); oldFd.get() >= 0)
            retire(oldFd.get(), rootFd, "", ownFiles, foldersOf(ownFiles), step);
        if (exists(stagingFd.get(), OldTree) && ::unlinkat(stagingFd.get(), OldTree, AT_REMOVEDIR) != 0)
            return;
    }
    removeTree(rootFd, stagingName);
    call(step, "staging removed");
}

// The run that made the staging folder `name` (".Extractor-<pid>-XXXXXX"), or 0 when the name
// is not one of them.
pid_t ownerOf(const std::string& name) {
    if (name.compare(0, StagingPrefix.size(), StagingPrefix) != 0)
        return 0;
    const std::size_t digits = StagingPrefix.size();
    const std::size_t dash = name.find('-', digits);
    if (dash == std::string::npos || dash == digits || dash > digits + 9 || name.size() != dash + 7)
        return 0;
    for (std::size_t i = digits; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (i < dash ? !std::isdigit(c) : i > dash && !std::isalnum(c))
            return 0;
    }
    return pid_t(std::strtol(name.c_str() + digits, nullptr, 10));
}

// Staging folders of earlier versions, ".Extractor-XXXXXX" holding only files named by number.
bool isEarlierStaging(int rootFd, const std::string& name) {
    if (name.size() != StagingPrefix.size() + 6 ||
        name.compare(0, StagingPrefix.size(), StagingPrefix) != 0 ||
        !std::all_of(name.begin() + long(StagingPrefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return false;
    const Fd fd(openFolder(rootFd, name));
    if (fd.get() < 0)
        return false;
    for (const std::string& entry : entriesOf(fd.get())) {
        struct stat st {};
        if (!std::all_of(entry.begin(), entry.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
            ::fstatat(fd.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
    }
    return true;
}

bool ownedFolder(int rootFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(rootFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

bool runs(pid_t pid) {
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

// A staging folder that a run which ended left behind, or one of an earlier version: the next
// writer removes it (finishing its swap first when one had begun).
bool isStaleStaging(int rootFd, const std::string& name) {
    if (!ownedFolder(rootFd, name))
        return false;
    if (const pid_t owner = ownerOf(name); owner > 0)
        return !runs(owner);
    return isEarlierStaging(rootFd, name);
}

// Removes the staging folders that runs which ended left behind (called with the folder's lock
// held, so no other writer is at work). A swap that was under way is finished first.
void removeStaleStaging(int rootFd, const std::set<std::string>& ownFiles, const std::string& folder) {
    for (const std::string& name : entriesOf(rootFd)) {
        if (!isStaleStaging(rootFd, name))
            continue;
        if (ownerOf(name) > 0) {
            const Fd stagingFd(openFolder(rootFd, name));
            if (stagingFd.get() < 0)
                continue;
            if (exists(stagingFd.get(), OldTree)) {
                try {
                    finishSwap(rootFd, stagingFd.get(), folder, {});
                } catch (const std::runtime_error&) {
                    continue; // left for a later run: everything is still in it or in place
                }
                retireAndRemove(rootFd, name, ownFiles, {});
            } else {
                removeTree(rootFd, name);
            }
        } else {
            removeTree(rootFd, name);
        }
    }
}

void lockFolder(int rootFd, const std::string& folder) {
    const auto end = std::chrono::steady_clock::now() + LockWait;
    while (::flock(rootFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            fail("cannot lock the Buddies folder \"" + folder + "\"", errno);
        if (std::chrono::steady_clock::now() >= end)
            throw std::runtime_error("another Extractor is still unpacking into \"" + folder + "\"");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

FolderLock::FolderLock(std::string folder) : folder_(std::move(folder)) {
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        fail("cannot open the Buddies folder \"" + folder_ + "\"", errno);
    try {
        lockFolder(fd_, folder_);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // and with it the lock
}

bool hasStaleStaging(int folderFd) {
    const std::vector<std::string> names = entriesOf(folderFd);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return isStaleStaging(folderFd, name); });
}

BuddyFolderWriter::BuddyFolderWriter(std::string folder, std::vector<std::string> ownFiles, StepHook hook)
    : BuddyFolderWriter(FolderLock(std::move(folder)), std::move(ownFiles), std::move(hook)) {}

BuddyFolderWriter::BuddyFolderWriter(FolderLock lock, std::vector<std::string> ownFiles, StepHook hook)
    : lock_(std::move(lock)), folder_(lock_.folder()), ownFiles_(ownFiles.begin(), ownFiles.end()),
      hook_(std::move(hook)), rootFd_(lock_.fd()) {
    removeStaleStaging(rootFd_, ownFiles_, folder_);

    std::string pattern = folder_ + "/" + std::string(StagingPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        fail("cannot make a staging folder in \"" + folder_ + "\"", errno);
    stagingName_ = pattern.substr(folder_.size() + 1);
    stagingFd_ = openFolder(rootFd_, stagingName_);
    int newFd = -1;
    if (stagingFd_ >= 0 && ::mkdirat(stagingFd_, NewTree, 0700) == 0)
        newFd = openFolder(stagingFd_, NewTree);
    if (newFd < 0) {
        const int error = errno;
        if (stagingFd_ >= 0)
            ::close(stagingFd_);
        removeTree(rootFd_, stagingName_);
        fail("cannot prepare the staging folder in \"" + folder_ + "\"", error);
    }
    newFds_[""] = newFd;
}

BuddyFolderWriter::~BuddyFolderWriter() {
    for (auto& [name, fd] : newFds_)
        ::close(fd);
    if (stagingFd_ >= 0) {
        // Not swapped in: whatever this run made goes. A swap that could not be undone keeps it
        // all for the next run, which finishes the swap.
        bool keep = false;
        if (const Fd oldFd(openFolder(stagingFd_, OldTree)); oldFd.get() >= 0)
            keep = !entriesOf(oldFd.get()).empty();
        ::close(stagingFd_);
        if (!committed_ && !keep)
            removeTree(rootFd_, stagingName_);
    }
}

void BuddyFolderWriter::step(const std::string& done) const {
    call(hook_, done);
}

std::string BuddyFolderWriter::display(std::string_view relative) const {
    return folder_ + "/" + std::string(relative);
}

// The present tree must take the file at `relative` without following a link: every folder on
// the way is a real folder or missing, and the name itself is no folder.
void BuddyFolderWriter::checkPresentTree(const std::string& relative) {
    const std::vector<std::string> parts = componentsOf(relative);
    if (!ownFiles_.count(relative))
        throw std::logic_error("\"" + relative + "\" is no file of the buddy tree");
    int fd = rootFd_;
    std::string walked;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        walked += (walked.empty() ? "" : "/") + parts[i];
        const int sub = openFolder(fd, parts[i]);
        const int error = errno;
        struct stat st {};
        const bool link =
            sub < 0 && ::fstatat(fd, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        if (fd != rootFd_)
            ::close(fd);
        if (sub < 0) {
            if (error == ENOENT)
                return;
            if (link)
                throw std::runtime_error(
                    "\"" + display(walked) +
                    "\" is a symbolic link: the Extractor writes only inside the Buddies "
                    "folder and does not follow links out of it");
            if (error == ENOTDIR)
                throw std::runtime_error("\"" + display(walked) + "\" is in the way: it is not a folder");
            fail("cannot open the folder \"" + display(walked) + "\"", error);
        }
        fd = sub;
    }
    const bool folder = isFolder(fd, parts.back());
    if (fd != rootFd_)
        ::close(fd);
    if (folder)
        throw std::runtime_error("\"" + display(relative) + "\" is in the way: it is a folder, not a file");
}

int BuddyFolderWriter::stagingFolderFd(const std::string& relativeFolder) {
    if (auto it = newFds_.find(relativeFolder); it != newFds_.end())
        return it->second;
    auto [parent, name] = splitFolder(relativeFolder);
    const int parentFd = stagingFolderFd(parent);
    if (::mkdirat(parentFd, name.c_str(), 0777) != 0 && errno != EEXIST)
        fail("cannot create a staging folder for \"" + display(relativeFolder) + "\"", errno);
    const int fd = openFolder(parentFd, name);
    if (fd < 0)
        fail("cannot open a staging folder for \"" + display(relativeFolder) + "\"", errno);
    newFds_[relativeFolder] = fd;
    return fd;
}

void BuddyFolderWriter::stage(std::string_view relative, std::string_view bytes) {
    const std::string path(relative);
    checkPresentTree(path);
    auto [parent, name] = splitFolder(path);
    const int fd = ::openat(stagingFolderFd(parent), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        fail("cannot write a staging file for \"" + display(relative) + "\"", errno);
    if (!platform::writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        fail("cannot write \"" + display(relative) + "\"", error);
    }
    if (::close(fd) != 0)
        fail("cannot write \"" + display(relative) + "\"", errno);
    step("staged " + path);
}

std::string BuddyFolderWriter::stagedPath(std::string_view relative) {
    const std::string path(relative);
    checkPresentTree(path);
    stagingFolderFd(splitFolder(path).first);
    return folder_ + "/" + stagingName_ + "/" + NewTree + "/" + path;
}

void BuddyFolderWriter::commit() {
    // "old/" marks the staged tree as complete: from here on a killed run is finished, not undone.
    if (::mkdirat(stagingFd_, OldTree, 0700) != 0)
        fail("cannot prepare the staging folder in \"" + folder_ + "\"", errno);
    step("swap begun");
    std::vector<std::string> names;
    if (const Fd newFd(openFolder(stagingFd_, NewTree)); newFd.get() >= 0)
        names = placingOrder(newFd.get());
    try {
        finishSwap(rootFd_, stagingFd_, folder_, hook_);
    } catch (...) {
        undoSwap(rootFd_, stagingFd_, names);
        throw;
    }
    committed_ = true;
    retireAndRemove(rootFd_, stagingName_, ownFiles_, hook_);
}

} // namespace extractor
