// SPDX-License-Identifier: GPL-3.0-or-later
#include "Timer.h"

#include "Clock.h"

namespace platform {

namespace {
// One user-interface thread: a plain counter is enough.
int suspensions = 0;
} // namespace

TimerSuspension::TimerSuspension() {
    ++suspensions;
}
TimerSuspension::~TimerSuspension() {
    --suspensions;
}
bool TimerSuspension::active() {
    return suspensions > 0;
}

// enabled_ starts false so that setEnabled sees a change. For true it starts the count and the
// ticks; for false it returns at once.
Timer::Timer(int intervalMs, bool enabled, std::string tag)
    : interval_(intervalMs), enabled_(false), tag_(std::move(tag)) {
    setEnabled(enabled);
}

Timer::~Timer() = default;

void Timer::setInterval(int ms) {
    interval_ = ms;
    restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    restart();
}

void Timer::setParked(bool parked) {
    if (parked == parked_)
        return;
    parked_ = parked;
    // If the timer is parked, disabled or has no interval, schedule(0) stops the source, or makes
    // none.
    if (parked_ || !enabled_ || interval_ <= 0) {
        schedule(0);
        return;
    }
    // Back in step with the count that began when the timer was last started.
    const std::uint32_t since = Clock::get().tickMs() - countFrom_;
    // For example, with interval 1000, a count from 5000 and now 7300: since is 2300, the
    // remainder is 300, and the first tick comes in 700, at 8000. Unsigned subtraction stays
    // correct across the clock's wrap.
    schedule(interval_ - static_cast<int>(since % static_cast<std::uint32_t>(interval_)));
}

void Timer::wakeNow() {
    if (!parked_)
        return;
    parked_ = false;
    if (enabled_ && interval_ > 0)
        countFrom_ = Clock::get().tickMs();
    schedule(0);
}

// Enabling and a new interval begin a fresh count.
void Timer::restart() {
    if (enabled_ && interval_ > 0)
        countFrom_ = Clock::get().tickMs();
    schedule(interval_);
}

void Timer::schedule(int firstMs) {
    const bool ticking = enabled_ && !parked_ && interval_ > 0;
    // The source is made only once the timer must tick, so a timer that never ticks asks nothing
    // of the clock.
    if (!source_) {
        if (!ticking)
            return;
        source_ = Clock::get().makeTimerSource([this] { fire(); });
    }
    if (ticking)
        source_->start(interval_, firstMs);
    else
        source_->stop();
}

void Timer::fire() {
    // A skipped tick is dropped, not kept for later.
    if (running_ || !handler_ || TimerSuspension::active())
        return;
    running_ = true;
    // Reset clears running_ on the way out even when the handler throws, so later ticks are not
    // blocked for good.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    handler_();
}

} // namespace platform
