// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../KeyboardIndicators.h"

namespace platform::fake {

// Lights that a test switches.
class FakeKeyboardIndicators : public KeyboardIndicators {
public:
    bool capsLock() override { return caps; }
    bool numLock() override { return num; }

    bool caps = false;
    bool num = false;
};

} // namespace platform::fake
