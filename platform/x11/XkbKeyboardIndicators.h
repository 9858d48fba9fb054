// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../KeyboardIndicators.h"

#include <cstdint>

struct xcb_connection_t;

namespace platform {

// Reads the indicator lights through the XKB extension on a connection of its own, opened on
// first use. The lights are found by their names ("Caps Lock", "Num Lock"), so a keymap that
// orders them differently still reads right.
class XkbKeyboardIndicators : public KeyboardIndicators {
public:
    XkbKeyboardIndicators() = default;
    ~XkbKeyboardIndicators() override;
    XkbKeyboardIndicators(const XkbKeyboardIndicators&) = delete;
    XkbKeyboardIndicators& operator=(const XkbKeyboardIndicators&) = delete;

    bool capsLock() override;
    bool numLock() override;

private:
    // Opens the connection and learns which bits the two lights are; false without a display.
    bool ready();
    std::uint32_t state();

    bool tried_ = false;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t capsBit_ = 1u << 0;
    std::uint32_t numBit_ = 1u << 1;
};

} // namespace platform
