// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixProcess.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A later start asks the running instance to come forward by connecting to a socket beside the
// lock. The connection itself is the whole request: nothing is read from it, so no peer can feed
// the running program anything. Only the user's own starts get through: the socket lives in a
// folder that is the user's alone and is open to its owner only, and the running side still
// checks each peer's user before it acts.

namespace platform {

namespace {

// Whether `folder` belongs to this user and nobody else can enter it or put files in it.
bool privateFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The address of `path`; false when the path is too long for one.
bool addressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether the peer of a connected socket runs as this user.
bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace

std::string channelPath(const std::string& app) {
    return lockFolder() + "/" + app + ".socket";
}

bool PosixProcess::answerOtherStarts(const std::string& app, std::function<void()> handler) {
    channelHandler_ = std::move(handler);
    if (channelFd_ >= 0)
        return true;
    const std::string path = channelPath(app);
    sockaddr_un address;
    if (!privateFolder(lockFolder()) || !addressOf(path, address))
        return false;
    // This instance holds the lock, so a socket left there belongs to an instance that ended.
    // Only a socket is cleared: anything else in its place stays, and the channel stays shut.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || ::unlink(path.c_str()) != 0)
            return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    channelFd_ = fd;
    channelNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(channelNotifier_.get(), &QSocketNotifier::activated, [this] {
        bool asked = false;
        for (int peer; (peer = ::accept4(channelFd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            asked = asked || peerIsThisUser(peer);
            ::close(peer);
        }
        // Several starts at once bring the buddy forward once.
        if (asked && channelHandler_)
            channelHandler_();
    });
    return true;
}

bool PosixProcess::askRunningInstance(const std::string& app) {
    const std::string path = channelPath(app);
    sockaddr_un address;
    struct stat st {};
    // Only a socket of this user's, in a folder nobody else can put one in, is the instance.
    if (!privateFolder(lockFolder()) || !addressOf(path, address) || ::lstat(path.c_str(), &st) != 0 ||
        !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    int result;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

} // namespace platform
