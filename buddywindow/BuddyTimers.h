// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Timer.h"

#include <array>
#include <utility>

namespace buddywindow {

// The six timers both buddies carry, in their windows' control order, each calling its handler:
// the hourly chime, the error check, the float, the random animations, the breathing and the
// blinking. A timer's tag says whether it starts and stops with the buddy's other tagged timers
// ("1") or on its own ("0").
class BuddyTimers {
public:
    using NamedTimer = std::pair<const char*, platform::Timer*>;

    platform::Timer Tmr_Chime{2000, true, "1"};
    platform::Timer Tmr_Error{2000, true, "0"};
    platform::Timer Tmr_Float{1000, false, "0"};
    platform::Timer Tmr_Rnd;
    platform::Timer Tmr_Breathe{4200, false, "1"};
    platform::Timer Tmr_Blink{7100, true, "1"};

    virtual void Tmr_Chime_Timer() = 0;
    virtual void Tmr_Error_Timer() = 0;
    virtual void Tmr_Float_Timer() = 0;
    virtual void Tmr_Rnd_Timer() = 0;
    virtual void Tmr_Breathe_Timer() = 0;
    virtual void Tmr_Blink_Timer() = 0;

protected:
    // `randomTag` is the random animations' tag: the buddies differ there alone.
    explicit BuddyTimers(const char* randomTag);
    virtual ~BuddyTimers();
    BuddyTimers(const BuddyTimers&) = delete;
    BuddyTimers& operator=(const BuddyTimers&) = delete;

    // Name and timer of the six, in control order.
    std::array<NamedTimer, 6> sharedTimers();
};

} // namespace buddywindow
