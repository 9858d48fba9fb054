// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixProcess.h"

#include "ChildSignals.h"

#include "../Clock.h"
#include "../VbError.h"
#include "../qt/IniSettingsStore.h"

#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>

#include <csignal>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {
ProcessExit exitOf(int status) {
    if (WIFSIGNALED(status))
        return {128 + WTERMSIG(status), true, {}};
    return {WEXITSTATUS(status), false, {}};
}

// The last `limit` bytes of a file: a failing program says why at the end of what it wrote.
std::string tailOf(int fd, off_t limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    const off_t from = st.st_size > limit ? st.st_size - limit : 0;
    std::string text(static_cast<std::size_t>(st.st_size - from), '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), from);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}
} // namespace

std::string lockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime.toStdString();
    return userConfigFolder().toStdString();
}

PosixProcess::PosixProcess() = default;

PosixProcess::~PosixProcess() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
    channelNotifier_.reset();
    if (channelFd_ >= 0)
        ::close(channelFd_);
    for (const auto& [id, fd] : errorFiles_)
        ::close(fd);
}

Process::Id PosixProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                                ErrorOutput errors) {
    reapFinished();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    ChildSignals attr;

    int errorFile = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errors == ErrorOutput::Kept) {
        errorFile = ::memfd_create("error-output", MFD_CLOEXEC);
        if (errorFile >= 0)
            posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
    }

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, attr.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (errorFile >= 0)
            ::close(errorFile);
        throw VbError::fromErrno(error);
    }
    children_.insert(pid);
    if (errorFile >= 0)
        errorFiles_[pid] = errorFile;
    return pid;
}

void PosixProcess::forget(Id id) {
    children_.erase(id);
    if (const auto found = errorFiles_.find(id); found != errorFiles_.end()) {
        ::close(found->second);
        errorFiles_.erase(found);
    }
}

std::optional<ProcessExit> PosixProcess::waitFor(Id id, std::uint32_t timeoutMs) {
    Clock& clock = Clock::get();
    const std::uint32_t start = clock.tickMs();
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
        if (done == id) {
            ProcessExit end = exitOf(status);
            if (const auto found = errorFiles_.find(id); found != errorFiles_.end())
                end.errorOutput = tailOf(found->second, 4096);
            forget(id);
            return end;
        }
        if (done < 0) {
            forget(id);
            return ProcessExit{};
        }
        const std::uint32_t passed = clock.tickMs() - start;
        if (passed >= timeoutMs)
            return std::nullopt;
        // Short naps in the event loop: the window stays live and the end is seen within 10 ms,
        // within 2 ms while the wait is young (a buddy unpacks in tens of milliseconds, and
        // start-up waits for it before showing anything).
        const std::uint32_t nap = passed < 200 ? 2 : 10;
        clock.processEventsFor(std::min<std::uint32_t>(nap, timeoutMs - passed));
    }
}

void PosixProcess::reapFinished() {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        const Id id = *it++;
        if (waitpid(static_cast<pid_t>(id), &status, WNOHANG) != 0)
            forget(id);
    }
}

bool PosixProcess::lockSingleInstance(const std::string& app) {
    if (lockFd_ >= 0)
        return true;
    const std::string folder = lockFolder();
    const std::string path = folder + "/" + app + ".lock";
    QDir().mkpath(QString::fromStdString(folder));
    // The kernel's lock on an open file: nothing has to be written to take it (a full disk does
    // not stop a start), and it goes with the process however that ends, so no lock is ever stale.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
    }
    if (error != 0)
        throw VbError(VbError::fromErrno(error).number(), "",
                      "The lock that keeps " + app + " to one instance cannot be taken: " + path + " (" +
                          std::strerror(error) + ")");
    lockFd_ = fd;
    return true;
}

void PosixProcess::endNow(int exitCode) {
    _exit(exitCode);
}

namespace {
int endPipe[2] = {-1, -1};

// Async-signal-safe: only a byte into the pipe; the event loop does the rest.
void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] auto ignored = write(endPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

void PosixProcess::onEndRequest(std::function<void()> handler) {
    endHandler_ = std::move(handler);
    if (endNotifier_)
        return;
    if (pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    endNotifier_ = std::make_unique<QSocketNotifier>(endPipe[0], QSocketNotifier::Read);
    QObject::connect(endNotifier_.get(), &QSocketNotifier::activated, [this] {
        char buffer[16];
        while (read(endPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (endHandler_)
            endHandler_();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Log-out ends a session's programs with SIGTERM, a closed terminal with SIGHUP, Ctrl+C with
    // SIGINT: each is a request to end as the program's own Close does.
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

} // namespace platform
