// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform {

namespace tray {
// The mouse message numbers the programs' tray handlers test.
inline constexpr int LeftButtonDown = 0x201;
inline constexpr int LeftDoubleClick = 0x203;
inline constexpr int RightButtonDown = 0x204;
inline constexpr int RightDoubleClick = 0x206;
inline constexpr int MiddleButtonDown = 0x207;
inline constexpr int MiddleDoubleClick = 0x209;
} // namespace tray

enum class TrayButton { Left, Right, Middle };

// Turns the presses on a tray icon into mouse messages the way the desktop counts clicks: the
// second press of the same button within the double-click interval is that button's double
// click, every other press is a plain button-down. A double click starts the count anew, so a
// third quick press is a plain press again, and a press of another button in between breaks
// the pair.
class TrayClicks {
public:
    // `tickMs` is a 32-bit millisecond time that may wrap; presses must come in time order.
    int press(TrayButton button, std::uint32_t tickMs, int doubleClickMs);

private:
    bool pending_ = false;
    TrayButton button_ = TrayButton::Left;
    std::uint32_t tickMs_ = 0;
};

} // namespace platform
