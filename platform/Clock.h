// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Starts and stops the periodic ticks of one Timer control; made by the Clock.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Ticks first `firstMs` from now (0, at the event loop's next pass, to `intervalMs`), then
    // every `intervalMs`.
    virtual void start(int intervalMs, int firstMs) = 0;
    virtual void stop() = 0;
};

// Time as the programs see it: the millisecond tick, the local date-time, waits and timer ticks.
class Clock : public Service<Clock> {
public:
    // Milliseconds since an arbitrary start; a 32-bit count that wraps about every 49.7 days.
    virtual std::uint32_t tickMs() = 0;
    // The local date and time.
    virtual QDateTime now() = 0;
    // Handles the window events and timer ticks that are pending, once.
    virtual void processEvents() = 0;
    // Handles window events and timer ticks for about `ms` milliseconds, blocking in the event loop
    // (no spinning); handlers may run nested inside the caller.
    virtual void processEventsFor(std::uint32_t ms) = 0;
    // Blocks the thread for `ms` milliseconds and handles nothing meanwhile; the timer ticks that
    // fall due run at the next event pass, once each however late they are.
    virtual void sleepMs(std::uint32_t ms) = 0;
    // A source of periodic ticks that calls `fire` on each one.
    virtual std::unique_ptr<TimerSource> makeTimerSource(std::function<void()> fire) = 0;
};

// Waits at least `ms` milliseconds of the tick, handling window events meanwhile; events are
// always handled at least once, also when `ms` is 0 or negative. Correct across the tick's wrap.
void waitMs(std::int32_t ms);

} // namespace platform
