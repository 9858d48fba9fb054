// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Process.h"

#include <functional>
#include <map>

namespace platform::fake {

// Thrown by FakeProcess::endNow so that a test unwinds where the real program would have ended.
struct EndedNow {
    int exitCode;
};

// Records the programs started; what a start does is up to the test (by default a missing
// program file fails with error 53 and an existing one ends at once with status 0).
class FakeProcess : public Process {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        ErrorOutput errors = ErrorOutput::Shared;
    };

    Id start(const std::string& program, const std::vector<std::string>& arguments,
             ErrorOutput errors = ErrorOutput::Shared) override;
    std::optional<ProcessExit> waitFor(Id id, std::uint32_t timeoutMs) override;
    bool lockSingleInstance(const std::string& app) override;
    [[noreturn]] void endNow(int exitCode) override;
    void onEndRequest(std::function<void()> handler) override { endRequest = std::move(handler); }
    bool answerOtherStarts(const std::string& app, std::function<void()> handler) override {
        answering[app] = std::move(handler);
        return true;
    }
    // Runs the handler of the instance this one stands for, when `app` is answering.
    bool askRunningInstance(const std::string& app) override {
        asked.push_back(app);
        const auto found = answering.find(app);
        if (found == answering.end() || !found->second)
            return false;
        found->second();
        return true;
    }

    // Runs on each start, before it returns; may create files or throw. Its result is how the
    // program ends, or nothing when it keeps running; its error output reaches the waiter only
    // when the start kept it, as with a real program.
    std::function<std::optional<ProcessExit>(const Started&)> onStart;
    // Apps whose lock another running instance already holds.
    std::vector<std::string> runningElsewhere;
    // Apps whose lock cannot be taken at all, and the description of the error that says so.
    std::map<std::string, std::string> lockFails;

    std::vector<Started> started;
    std::vector<std::string> locked;
    std::vector<std::uint32_t> waits; // the time each waitFor was given
    int ended = -1;                   // exit code of endNow, -1 while not ended
    std::function<void()> endRequest; // what a SIGTERM would run
    // Each app's handler for later starts, and the apps later starts asked.
    std::map<std::string, std::function<void()>> answering;
    std::vector<std::string> asked;

private:
    std::map<Id, std::optional<ProcessExit>> outcome_;
};

} // namespace platform::fake
