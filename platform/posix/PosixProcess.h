// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Process.h"

#include <map>
#include <memory>
#include <set>

class QSocketNotifier;

namespace platform {

// posix_spawn for starts (an argument vector, no shell), waitpid for the end, a lock on a file in
// the user's runtime folder for the single instance, _exit for the immediate end. A kept error output
// goes to an anonymous memory file rather than a pipe: a program that writes much while nobody
// reads never blocks on it.
class PosixProcess : public Process {
public:
    PosixProcess();
    ~PosixProcess() override;

    Id start(const std::string& program, const std::vector<std::string>& arguments,
             ErrorOutput errors = ErrorOutput::Shared) override;
    std::optional<ProcessExit> waitFor(Id id, std::uint32_t timeoutMs) override;
    bool lockSingleInstance(const std::string& app) override;
    bool answerOtherStarts(const std::string& app, std::function<void()> handler) override;
    bool askRunningInstance(const std::string& app) override;
    [[noreturn]] void endNow(int exitCode) override;
    void onEndRequest(std::function<void()> handler) override;

private:
    // Reaps children that ended after nobody waited for them any more.
    void reapFinished();
    // Forgets a child, and the file of its error output.
    void forget(Id id);

    std::set<Id> children_;
    std::map<Id, int> errorFiles_; // child -> the file its error output goes to
    int lockFd_ = -1;              // the locked file: the system lets go of it when the program ends
    std::unique_ptr<QSocketNotifier> endNotifier_;
    int channelFd_ = -1; // the socket later starts connect to (InstanceChannel.cpp)
    std::unique_ptr<QSocketNotifier> channelNotifier_;
    std::function<void()> channelHandler_;
    std::function<void()> endHandler_;
};

// The folder for the lock files: $XDG_RUNTIME_DIR, else the user's configuration folder.
std::string lockFolder();
// The socket through which a later start of `app` reaches the running one, in the lock folder.
std::string channelPath(const std::string& app);

} // namespace platform
