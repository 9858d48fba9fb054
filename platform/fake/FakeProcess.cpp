// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeProcess.h"

#include "../Clock.h"
#include "../VbError.h"

#include <algorithm>
#include <filesystem>

namespace platform::fake {

// The call is recorded first, so onStart sees it as started.back(). Without onStart, a program
// path that is not a regular file is dropped from the record and fails with FileNotFound. Any
// other start ends at once with a default exit. Error output is cleared unless ErrorOutput::Kept
// was asked.
Process::Id FakeProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                               ErrorOutput errors) {
    started.push_back({program, arguments, errors});
    std::optional<ProcessExit> end = ProcessExit{};
    if (onStart) {
        end = onStart(started.back());
        if (end && errors != ErrorOutput::Kept)
            end->errorOutput.clear();
    } else if (!std::filesystem::is_regular_file(program)) {
        started.pop_back();
        throw VbError::standard(vberr::FileNotFound);
    }
    // The id counts the recorded starts from 1001, so each start that returns has its own id.
    const Id id = 1000 + static_cast<Id>(started.size());
    outcome_[id] = end;
    return id;
}

// An id with an exit returns it at once. A running or unknown id waits out the whole timeout on
// the clock, firing any timers due in that time, and then returns nothing.
std::optional<ProcessExit> FakeProcess::waitFor(Id id, std::uint32_t timeoutMs) {
    waits.push_back(timeoutMs);
    const auto found = outcome_.find(id);
    if (found != outcome_.end() && found->second)
        return found->second;
    // Still running: the whole time passes.
    Clock::get().processEventsFor(timeoutMs);
    return std::nullopt;
}

// An app in runningElsewhere is refused before lockFails is checked. Each lock taken is recorded,
// once per call.
bool FakeProcess::lockSingleInstance(const std::string& app) {
    if (std::find(runningElsewhere.begin(), runningElsewhere.end(), app) != runningElsewhere.end())
        return false;
    if (const auto fails = lockFails.find(app); fails != lockFails.end())
        throw VbError(vberr::PermissionDenied, "", fails->second);
    locked.push_back(app);
    return true;
}

// The throw ends the caller's code here, as the real end would.
void FakeProcess::endNow(int exitCode) {
    ended = exitCode;
    throw EndedNow{exitCode};
}

} // namespace platform::fake
