// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Clock.h"

#include <cstdint>
#include <list>

namespace platform::fake {

// A clock that stands still until a test moves it. Moving it fires the due timer ticks in
// time order, each at its own moment, and handles Qt's pending events as the real loop would.
// Waits (processEventsFor) move the clock by the time waited.
class FakeClock : public Clock {
public:
    FakeClock();

    std::uint32_t tickMs() override;
    QDateTime now() override;
    void processEvents() override;
    void processEventsFor(std::uint32_t ms) override;
    // Moves the clock without firing anything; the ticks that fell due fire at the next event
    // pass, once each, and then count a full interval from there (as Qt's late timers do).
    void sleepMs(std::uint32_t ms) override;
    std::unique_ptr<TimerSource> makeTimerSource(std::function<void()> fire) override;

    // Sets the local date-time without moving the tick or firing timers.
    void setNow(const QDateTime& when);
    void setTick(std::uint32_t tick);
    // Moves time forward by `ms`, firing every timer tick that falls due on the way.
    void advance(std::uint32_t ms);
    // How far each processEvents() call moves the clock (0 by default).
    void setStepPerEventPass(std::uint32_t ms) { stepPerPass_ = ms; }
    // Milliseconds moved since the clock was made.
    std::uint64_t elapsed() const { return elapsed_; }

private:
    struct Scheduled;
    class Source;
    friend class Source;

    void handleQtEvents();
    void fireLate();

    std::uint64_t elapsed_ = 0;
    std::uint32_t tickBase_ = 1000;
    QDateTime start_;
    std::uint32_t stepPerPass_ = 0;
    std::list<Scheduled*> scheduled_;
};

} // namespace platform::fake
