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
    restart();
}

void Timer::restart() {
    const bool ticking = enabled_ && !parked_ && interval_ > 0;
    if (!source_) {
        if (!ticking)
            return;
        source_ = Clock::get().makeTimerSource([this] { fire(); });
    }
    if (ticking)
        source_->start(interval_);
    else
        source_->stop();
}

void Timer::fire() {
    if (running_ || !handler_ || TimerSuspension::active())
        return;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    handler_();
}

} // namespace platform
