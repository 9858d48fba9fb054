#include "PosixProcess.h"

#include "../Clock.h"
#include "../VbError.h"
#include "../qt/IniSettingsStore.h"

#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {
ProcessExit exitOf(int status) {
    if (WIFSIGNALED(status))
        return {128 + WTERMSIG(status), true};
    return {WEXITSTATUS(status), false};
}
} // namespace

std::string lockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime.toStdString();
    return userConfigFolder().toStdString();
}

PosixProcess::PosixProcess() = default;
PosixProcess::~PosixProcess() = default;

Process::Id PosixProcess::start(const std::string& program, const std::vector<std::string>& arguments) {
    reapFinished();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child starts with the default signal handling and an empty mask, whatever this program
    // has set up for itself.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        throw VbError::fromErrno(error);
    children_.insert(pid);
    return pid;
}

std::optional<ProcessExit> PosixProcess::waitFor(Id id, std::uint32_t timeoutMs) {
    Clock& clock = Clock::get();
    const std::uint32_t start = clock.tickMs();
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
        if (done == id) {
            children_.erase(id);
            return exitOf(status);
        }
        if (done < 0) {
            children_.erase(id);
            return ProcessExit{};
        }
        const std::uint32_t passed = clock.tickMs() - start;
        if (passed >= timeoutMs)
            return std::nullopt;
        // Short naps in the event loop: the window stays live and the end is seen within 10 ms.
        clock.processEventsFor(std::min<std::uint32_t>(10, timeoutMs - passed));
    }
}

void PosixProcess::reapFinished() {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        if (waitpid(static_cast<pid_t>(*it), &status, WNOHANG) != 0)
            it = children_.erase(it);
        else
            ++it;
    }
}

bool PosixProcess::lockSingleInstance(const std::string& app) {
    if (lock_)
        return true;
    QDir().mkpath(QString::fromStdString(lockFolder()));
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(lockFolder() + "/" + app + ".lock"));
    // A lock left by an instance that died is taken over: QLockFile checks the holder's pid.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    return true;
}

void PosixProcess::endNow(int exitCode) {
    // The one thing worth tidying: the next start then finds no lock file to judge.
    if (lock_)
        lock_->unlock();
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
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace platform
