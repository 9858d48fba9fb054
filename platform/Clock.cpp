// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

namespace platform {

// Handles pending events once, then blocks in the event loop for whatever remains of the wait.
// Unsigned tick subtraction keeps the elapsed time correct across the wrap.
void waitMs(std::int32_t ms) {
    Clock& clock = Clock::get();
    const std::uint32_t start = clock.tickMs();
    clock.processEvents();
    if (ms <= 0)
        return;
    const auto wanted = static_cast<std::uint32_t>(ms);
    for (std::uint32_t passed = clock.tickMs() - start; passed < wanted; passed = clock.tickMs() - start)
        clock.processEventsFor(wanted - passed);
}

} // namespace platform
