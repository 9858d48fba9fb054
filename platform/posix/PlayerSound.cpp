// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerSound.h"

#include "ChildSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {
// What goes to the player at once: well within what it reads at once (64 KB), and far more than
// any command holds (a path is at most 4096 bytes).
constexpr std::size_t MaxPacket = 32 * 1024;

bool isCommand(const std::string& verb) {
    return verb == "open" || verb == "play" || verb == "stop" || verb == "close";
}
} // namespace

// A player that has not been reaped yet, and what tells when it ends.
struct PlayerSound::Watch {
    int endFd = -1;
    QSocketNotifier* notifier = nullptr;
    ~Watch() {
        // It may be the notifier whose signal is being handled.
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
        if (endFd >= 0)
            ::close(endFd);
    }
};

PlayerSound::PlayerSound(std::string program, std::vector<std::string> arguments)
    : program_(std::move(program)), arguments_(std::move(arguments)) {}

PlayerSound::~PlayerSound() {
    // The player sees its input end and ends at once.
    if (socket_ >= 0)
        ::close(socket_);
}

int PlayerSound::sendString(std::string_view command) {
    const auto parsed = parseMediaCommand(command);
    if (!parsed || !isCommand(parsed->verb))
        return mci::BadCommand;
    // The line is made anew from the parts, so nothing else in the string reaches the player.
    const std::string line = parsed->verb + " \"" + parsed->device + "\"\n";
    if (line.size() > MaxPacket)
        return mci::BadCommand;
    if (parsed->verb == "open") {
        send(line, true);
        devices_.insert(parsed->device);
        return mci::Ok;
    }
    const auto found = devices_.find(parsed->device);
    if (found == devices_.end())
        return mci::NotOpen;
    // A player that has ended plays nothing: stopping and closing start none.
    send(line, parsed->verb == "play");
    if (parsed->verb == "close")
        devices_.erase(found);
    return mci::Ok;
}

void PlayerSound::prepare() {
    send(std::string(), true);
}

void PlayerSound::send(const std::string& line, bool start) {
    reapEnded();
    // A player found ending on the way gets one successor.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string lines;
        if (socket_ < 0) {
            if (!start || !startPlayer())
                return;
            for (const auto& device : devices_)
                lines += "open \"" + device + "\"\n";
        }
        lines += line;
        if (deliver(lines) || socket_ >= 0)
            return;
    }
}

bool PlayerSound::deliver(const std::string& lines) {
    std::size_t from = 0;
    while (from < lines.size()) {
        // Whole lines only: a packet is read as a whole or not at all.
        std::size_t end = from + MaxPacket;
        if (end >= lines.size())
            end = lines.size();
        else
            end = lines.rfind('\n', end - 1) + 1;
        const ssize_t sent = ::send(socket_, lines.data() + from, end - from, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) {
            from = end;
            continue;
        }
        if (errno == EINTR)
            continue;
        // Full: the player is not keeping up, and the rest is dropped. Anything else: it has
        // gone, or is going (it shut its input once it was quiet).
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS && errno != ENOMEM)
            leavePlayer();
        return false;
    }
    return true;
}

bool PlayerSound::startPlayer() {
    if (unavailable_)
        return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    std::vector<char*> argv{const_cast<char*>(program_.c_str())};
    for (const auto& a : arguments_)
        argv.push_back(const_cast<char*>(a.c_str()));
    static char debugArgument[] = "--debug";
    if (debugging_)
        argv.push_back(debugArgument);
    argv.push_back(nullptr);

    // The player's input is its end of the socket, and it holds nothing else of this program's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Default signal handling, and a process group of its own: Ctrl+C in a terminal asks this
    // program to end, which plays its goodbye, and must not take the player with it first.
    ChildSignals attr(POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(attr.get(), 0);

    pid_t id = 0;
    const int error = posix_spawn(&id, program_.c_str(), &actions, attr.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        // A missing or unusable program stays so; a full process table may not.
        unavailable_ = error != EAGAIN && error != ENOMEM;
        return false;
    }
    socket_ = ends[0];
    player_ = id;
    watchEnd(id);
    return true;
}

void PlayerSound::leavePlayer() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

void PlayerSound::watchEnd(long id) {
    auto watch = std::make_unique<Watch>();
    // Reaped as soon as it ends, without a handler for every child's end that would have to be
    // shared with whoever else starts programs here.
    // (Debian 12's C library declares no C linkage for its pidfd_open: the system call itself.)
    watch->endFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0));
    if (watch->endFd >= 0) {
        watch->notifier = new QSocketNotifier(watch->endFd, QSocketNotifier::Read);
        QObject::connect(watch->notifier, &QSocketNotifier::activated, [this] { reapEnded(); });
    }
    running_[id] = std::move(watch);
}

void PlayerSound::reapEnded() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        const pid_t done = ::waitpid(static_cast<pid_t>(it->first), &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        if (it->first == player_)
            leavePlayer();
        it = running_.erase(it);
    }
}

} // namespace platform
