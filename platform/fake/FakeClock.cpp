// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"

#include <QCoreApplication>
#include <algorithm>

namespace platform::fake {

// One timer's schedule: due is measured on the clock's elapsed milliseconds, and interval is the
// time between ticks.
struct FakeClock::Scheduled {
    std::function<void()> fire;
    std::uint64_t due = 0;
    std::uint32_t interval = 0;
    bool active = false;
    bool late = false; // fell due during a sleep
};

class FakeClock::Source : public TimerSource {
public:
    // The entry joins the clock's list when the Source is made and leaves it when the Source goes,
    // so the list points only at the entries of live Sources.
    Source(FakeClock& clock, std::function<void()> fire) : clock_(clock) {
        entry_.fire = std::move(fire);
        clock_.scheduled_.push_back(&entry_);
    }
    ~Source() override { clock_.scheduled_.remove(&entry_); }
    // An interval of 0 or less leaves the timer stopped. The first tick is due firstMs from now:
    // at elapsed 500 with firstMs 100 it is due at 600. Clearing late drops a tick that fell due
    // during a sleep before this restart.
    void start(int intervalMs, int firstMs) override {
        entry_.interval = static_cast<std::uint32_t>(intervalMs);
        entry_.due = clock_.elapsed_ + static_cast<std::uint32_t>(firstMs);
        entry_.active = intervalMs > 0;
        entry_.late = false;
    }
    void stop() override { entry_.active = false; }

private:
    FakeClock& clock_;
    Scheduled entry_;
};

FakeClock::FakeClock() : start_(QDate(2026, 12, 16), QTime(12, 0, 0)) {}

std::uint32_t FakeClock::tickMs() { return tickBase_ + static_cast<std::uint32_t>(elapsed_); }

QDateTime FakeClock::now() { return start_.addMSecs(static_cast<qint64>(elapsed_)); }

// Both setters shift their base by the time already elapsed, so the next reading gives the value
// set and then moves on with the clock. At elapsed 300, setTick(50) makes the base wrap below
// zero, and tickMs() then returns 50.
void FakeClock::setNow(const QDateTime& when) { start_ = when.addMSecs(-static_cast<qint64>(elapsed_)); }

void FakeClock::setTick(std::uint32_t tick) { tickBase_ = tick - static_cast<std::uint32_t>(elapsed_); }

void FakeClock::handleQtEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void FakeClock::sleepMs(std::uint32_t ms) {
    elapsed_ += ms;
    for (Scheduled* s : scheduled_) {
        if (s->active && s->due <= elapsed_)
            s->late = true;
    }
}

// Late ticks fire earliest due first, with a fresh scan after each one because a handler may start
// or stop timers. A timer stopped since its tick fell due loses the tick.
void FakeClock::fireLate() {
    for (;;) {
        Scheduled* next = nullptr;
        for (Scheduled* s : scheduled_) {
            if (s->late && (!next || s->due < next->due))
                next = s;
        }
        if (!next)
            return;
        next->late = false;
        if (!next->active)
            continue;
        // The next tick counts a full interval from now, at least 1 ms, so a zero interval cannot
        // fire again at the same moment without end.
        next->due = elapsed_ + std::max<std::uint32_t>(next->interval, 1);
        next->fire();
    }
}

void FakeClock::processEvents() {
    fireLate();
    if (stepPerPass_ > 0)
        advance(stepPerPass_);
    else
        handleQtEvents();
}

void FakeClock::processEventsFor(std::uint32_t ms) { advance(ms); }

// The target is fixed on entry. Due ticks fire in time order up to it. For example, a 40 ms timer
// first due at 40 fires at 40 and 80 in advance(100); its tick due at 120 waits, and the clock
// ends at 100.
void FakeClock::advance(std::uint32_t ms) {
    const std::uint64_t target = elapsed_ + ms;
    fireLate();
    for (;;) {
        handleQtEvents();
        // The earliest tick due by the target; handlers may wait and so move the clock themselves.
        Scheduled* next = nullptr;
        for (Scheduled* s : scheduled_) {
            if (s->active && s->due <= target && (!next || s->due < next->due))
                next = s;
        }
        if (!next)
            break;
        // The max keeps the clock from going back when a handler has already moved it past this
        // due time. Adding the interval to the old due time keeps the timer's phase.
        elapsed_ = std::max(elapsed_, next->due);
        next->due += std::max<std::uint32_t>(next->interval, 1);
        next->fire();
    }
    // A handler that moved the clock past the target leaves it there.
    elapsed_ = std::max(elapsed_, target);
}

std::unique_ptr<TimerSource> FakeClock::makeTimerSource(std::function<void()> fire) {
    return std::make_unique<Source>(*this, std::move(fire));
}

} // namespace platform::fake
