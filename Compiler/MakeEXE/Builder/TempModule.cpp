// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempModule.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace builder {

namespace {

using Fd = platform::FileDescriptor;

// mkstemp replaces these with letters and digits.
constexpr std::string_view Template = "XXXXXX";

struct Place {
    std::string folder; // with its trailing '/', or empty for the working folder
    std::string name;
};

Place placeOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return {{}, target};
    return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

std::string prefixOf(const std::string& name) {
    return "." + name + ".";
}

bool isTempName(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + Template.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a signal handler needs to remove the module being written: its path, and the actions
// the signals had before.
constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGHUP, SIGINT};
char pendingPath[PATH_MAX];
volatile std::sig_atomic_t pending = 0;
struct sigaction previous[EndSignals.size()];
bool handled[EndSignals.size()];

void onEndSignal(int signal) {
    if (pending)
        ::unlink(pendingPath);
    // Ends the program as the signal would have without this handler: the earlier action is
    // back, and gets the signal once this handler returns.
    for (std::size_t i = 0; i < EndSignals.size(); ++i)
        if (EndSignals[i] == signal)
            ::sigaction(signal, &previous[i], nullptr);
    ::raise(signal);
}

void removeOnEndSignals(const std::string& path) {
    if (path.size() >= sizeof pendingPath)
        return; // too long for any file system to have made it
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    pending = 1;
    for (std::size_t i = 0; i < EndSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        for (int s : EndSignals)
            sigaddset(&action.sa_mask, s);
        if (handled[i] || ::sigaction(EndSignals[i], nullptr, &previous[i]) != 0 ||
            previous[i].sa_handler == SIG_IGN)
            continue;
        handled[i] = ::sigaction(EndSignals[i], &action, nullptr) == 0;
    }
}

void keepOnEndSignals() {
    pending = 0;
    for (std::size_t i = 0; i < EndSignals.size(); ++i)
        if (std::exchange(handled[i], false))
            ::sigaction(EndSignals[i], &previous[i], nullptr);
}

} // namespace

int removeStaleTempModules(const std::string& target) {
    const auto [folder, name] = placeOf(target);
    const std::string prefix = prefixOf(name);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const int at = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (!isTempName(file, prefix))
            continue;
        struct stat seen {};
        if (::fstatat(at, file.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid())
            continue;
        const Fd f(::openat(at, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!f.valid() || ::fstat(f.get(), &opened) != 0 || !sameFile(seen, opened))
            continue;
        // A writer at work holds it locked.
        if (::flock(f.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat now {};
        if (::fstatat(at, file.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, opened) &&
            ::unlinkat(at, file.c_str(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

TempModule::TempModule(const std::string& target) : target_(target) {
    removeStaleTempModules(target);
    const auto [folder, name] = placeOf(target);
    // A cleaner may take the new file for stale before it is locked; then it is made afresh.
    for (int tries = 0; tries < 5 && !file_.valid(); ++tries) {
        path_ = folder + prefixOf(name) + std::string(Template);
        Fd f(::mkostemp(path_.data(), O_CLOEXEC));
        if (!f.valid()) {
            error_ = errno;
            return;
        }
        if (::flock(f.get(), LOCK_EX) != 0) {
            error_ = errno;
            ::unlink(path_.c_str());
            return;
        }
        file_ = std::move(f);
        if (!stillAtPath())
            file_ = Fd();
    }
    if (!file_.valid()) {
        error_ = ENOENT; // taken away each time before it was ours
        return;
    }
    // The mode a new file gets, or the one of the module it replaces.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(file_.get(), mode);
    removeOnEndSignals(path_);
}

TempModule::~TempModule() {
    discard();
}

bool TempModule::stillAtPath() const {
    struct stat named {
    }, held{};
    return ::lstat(path_.c_str(), &named) == 0 && ::fstat(file_.get(), &held) == 0 && sameFile(named, held);
}

bool TempModule::commit() {
    if (!file_.valid() || ::fsync(file_.get()) != 0) {
        error_ = file_.valid() ? errno : EBADF;
        return false;
    }
    if (!stillAtPath()) {
        error_ = ENOENT;
        return false;
    }
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    keepOnEndSignals();
    file_ = Fd();
    return true;
}

void TempModule::discard() {
    if (!file_.valid())
        return;
    if (stillAtPath())
        ::unlink(path_.c_str());
    keepOnEndSignals();
    file_ = Fd();
}

} // namespace builder
