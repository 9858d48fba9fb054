// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

namespace platform {

namespace {

class QtTimerSource : public TimerSource {
public:
    explicit QtTimerSource(std::function<void()> fire) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this, fire = std::move(fire)] {
            // After a shorter first tick, the rest come at the full interval from here.
            if (timer_.interval() != interval_)
                timer_.setInterval(interval_);
            fire();
        });
    }
    void start(int intervalMs, int firstMs) override {
        interval_ = intervalMs;
        timer_.start(firstMs);
    }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
    int interval_ = 0;
};

} // namespace

std::uint32_t SystemClock::tickMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QDateTime SystemClock::now() {
    return QDateTime::currentDateTime();
}

void SystemClock::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemClock::processEventsFor(std::uint32_t ms) {
    // Sleeps in the event dispatcher until an event or the wake-up timer comes. Not a local loop
    // that the timer quits: quitting a loop wakes the dispatcher once more, for nothing.
    bool woken = false;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [&woken] { woken = true; });
    wake.start(static_cast<int>(std::min<std::uint32_t>(ms, 0x7fffffff)));
    while (!woken)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void SystemClock::sleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<TimerSource> SystemClock::makeTimerSource(std::function<void()> fire) {
    return std::make_unique<QtTimerSource>(std::move(fire));
}

} // namespace platform
