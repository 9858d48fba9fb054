// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// How a started program ended.
struct ProcessExit {
    // A constructor rather than an aggregate: {code, signalled} leaves the output empty without
    // a warning about the missing field.
    ProcessExit(int exitCode = 0, bool bySignal = false, std::string output = {})
        : code(exitCode), signalled(bySignal), errorOutput(std::move(output)) {}

    int code; // exit status, or 128 + the signal number when a signal ended it
    bool signalled;
    // What it wrote to its error output, when that was kept (its last 4 KB).
    std::string errorOutput;
    bool success() const { return !signalled && code == 0; }
};

// Where a started program's error output goes: to this program's own, or kept for the caller
// (who can then tell the user why the program failed in the program's own words).
enum class ErrorOutput { Shared, Kept };

// Other programs and this one: starting a program with an argument list (never through a
// shell), waiting for it, the per-user single-instance lock and the immediate end.
class Process : public Service<Process> {
public:
    using Id = std::int64_t;

    // Starts `program` (a path) with `arguments` (argv[1..]) and returns its process id without
    // waiting. Throws VbError when it cannot be started: 53 "File not found" for a missing file,
    // otherwise the error that matches the system's reason.
    virtual Id start(const std::string& program, const std::vector<std::string>& arguments,
                     ErrorOutput errors = ErrorOutput::Shared) = 0;

    // Waits up to `timeoutMs` for a program started here to end, handling window events
    // meanwhile. Nothing when it still runs after the time. The end carries the error output when
    // the start kept it.
    virtual std::optional<ProcessExit> waitFor(Id id, std::uint32_t timeoutMs) = 0;

    // Takes the lock that marks `app` as running for this user; false when another running
    // instance holds it. The lock is held until the program ends. A lock that cannot be made at
    // all (its folder unwritable or missing) is no other instance: it throws VbError, naming the
    // lock file and the cause.
    virtual bool lockSingleInstance(const std::string& app) = 0;

    // The instance that holds the lock of `app`: calls `handler` from the event loop each time a
    // later start of `app` asks it to come forward (askRunningInstance). Only the same user can
    // ask. False when the channel cannot be opened (the lock's folder is not the user's alone,
    // or the system refuses); the program runs on without it.
    virtual bool answerOtherStarts(const std::string& app, std::function<void()> handler) = 0;
    // A start that found `app` running: asks that instance to come forward, without waiting for
    // it. False when no instance of this user answers.
    virtual bool askRunningInstance(const std::string& app) = 0;

    // Ends the program at once: no further events, no clean-up.
    [[noreturn]] virtual void endNow(int exitCode) = 0;

    // Calls `handler` from the event loop when the system asks the program to end (SIGTERM at
    // log-out, SIGINT from Ctrl+C), instead of dying on the spot.
    virtual void onEndRequest(std::function<void()> handler) = 0;
};

} // namespace platform
