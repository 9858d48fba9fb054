// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Clock.h"

namespace platform {

// The real clock: a steady millisecond tick, the local time, and Qt's event loop for waits and timers.
class SystemClock : public Clock {
public:
    std::uint32_t tickMs() override;
    QDateTime now() override;
    void processEvents() override;
    void processEventsFor(std::uint32_t ms) override;
    void sleepMs(std::uint32_t ms) override;
    std::unique_ptr<TimerSource> makeTimerSource(std::function<void()> fire) override;
};

} // namespace platform
