// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayClicks.h"

namespace platform {

namespace {
int downMessage(TrayButton button) {
    switch (button) {
    case TrayButton::Left:
        return tray::LeftButtonDown;
    case TrayButton::Right:
        return tray::RightButtonDown;
    case TrayButton::Middle:
        return tray::MiddleButtonDown;
    }
    return 0;
}

int doubleMessage(TrayButton button) {
    switch (button) {
    case TrayButton::Left:
        return tray::LeftDoubleClick;
    case TrayButton::Right:
        return tray::RightDoubleClick;
    case TrayButton::Middle:
        return tray::MiddleDoubleClick;
    }
    return 0;
}
} // namespace

int TrayClicks::press(TrayButton button, std::uint32_t tickMs, int doubleClickMs) {
    // Unsigned difference: right across the wrap of the 32-bit tick. Strictly less, as the
    // toolkit compares, so that both agree on a pair the desktop reports with its own times.
    const bool secondOfPair = pending_ && button == button_ && doubleClickMs > 0 &&
                              tickMs - tickMs_ < static_cast<std::uint32_t>(doubleClickMs);
    if (secondOfPair) {
        pending_ = false;
        return doubleMessage(button);
    }
    pending_ = true;
    button_ = button;
    tickMs_ = tickMs;
    return downMessage(button);
}

} // namespace platform
