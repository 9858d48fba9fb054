// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddyTimers.h"

namespace buddywindow {

BuddyTimers::BuddyTimers(const char* randomTag) : Tmr_Rnd(9000, true, randomTag) {
    // The handlers are looked up when a timer fires, once the buddy's window is whole.
    Tmr_Chime.onTimer([this] { Tmr_Chime_Timer(); });
    Tmr_Error.onTimer([this] { Tmr_Error_Timer(); });
    Tmr_Float.onTimer([this] { Tmr_Float_Timer(); });
    Tmr_Rnd.onTimer([this] { Tmr_Rnd_Timer(); });
    Tmr_Breathe.onTimer([this] { Tmr_Breathe_Timer(); });
    Tmr_Blink.onTimer([this] { Tmr_Blink_Timer(); });
}

BuddyTimers::~BuddyTimers() = default;

std::array<BuddyTimers::NamedTimer, 6> BuddyTimers::sharedTimers() {
    return {{{"Tmr_Chime", &Tmr_Chime},
             {"Tmr_Error", &Tmr_Error},
             {"Tmr_Float", &Tmr_Float},
             {"Tmr_Rnd", &Tmr_Rnd},
             {"Tmr_Breathe", &Tmr_Breathe},
             {"Tmr_Blink", &Tmr_Blink}}};
}

} // namespace buddywindow
