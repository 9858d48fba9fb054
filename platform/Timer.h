// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class TimerSource;

// A timer control: an interval, an enabled state, a tag and a handler called on every tick
// while enabled. A tick that falls while the handler is still running (a nested wait) is
// skipped, so a handler never runs inside itself, and so is every tick that falls while a
// TimerSuspension lives. Ticks come from the installed Clock.
class Timer {
public:
    Timer(int intervalMs, bool enabled, std::string tag);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void onTimer(std::function<void()> handler) { handler_ = std::move(handler); }

    int interval() const { return interval_; }
    // A new interval restarts the count of an enabled timer; 0 stops the ticks.
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // A parked timer has nothing to do for now: no ticks are asked of the clock, so an idle
    // program is not woken for them, while its interval, enabled state and tag read as before.
    // Unparked, it ticks on at the moments it would have ticked had it never been parked: the
    // next tick comes within one interval. Parking or unparking again what already is changes
    // nothing.
    void setParked(bool parked);
    bool parked() const { return parked_; }
    // Unparks a parked timer with its next tick at once, at the event loop's next pass, and the
    // ticks after it one interval apart from there: for a timer woken by news it acts on, which
    // should not wait for its next beat (nor wake the program a second time for it). A timer
    // that is not parked ticks on as it does.
    void wakeNow();

    // Runs the handler once, as a tick would.
    void fire();

private:
    void restart();
    void schedule(int firstMs);

    int interval_;
    bool enabled_;
    bool parked_ = false;
    std::uint32_t countFrom_ = 0; // the clock's tick when the count of intervals last began
    std::string tag_;
    bool running_ = false;
    std::function<void()> handler_;
    std::unique_ptr<TimerSource> source_;
};

// While one lives, no timer handler of the program runs: the ticks that fall due meanwhile are
// dropped, and the timers go on at their next tick afterwards. Taken around what must not be
// disturbed by timers while it waits in the event loop: an error report waiting for the user,
// a buddy being exchanged under a running window. Suspensions nest.
class TimerSuspension {
public:
    TimerSuspension();
    ~TimerSuspension();
    TimerSuspension(const TimerSuspension&) = delete;
    TimerSuspension& operator=(const TimerSuspension&) = delete;

    static bool active();
};

} // namespace platform
