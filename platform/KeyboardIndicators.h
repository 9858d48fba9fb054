// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

namespace platform {

// The lock-key lights of the keyboard, as the display server keeps them. Without a display
// every light reads as off.
class KeyboardIndicators : public Service<KeyboardIndicators> {
public:
    virtual bool capsLock() = 0;
    virtual bool numLock() = 0;
};

} // namespace platform
