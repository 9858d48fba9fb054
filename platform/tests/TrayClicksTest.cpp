// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrayClicks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::TrayButton;
using platform::TrayClicks;
namespace tray = platform::tray;

// Each case starts from a fresh TrayClicks with an interval of 400. A press is a double click when
// the previous press was the same button, was not itself a double click, and came less than 400
// ticks earlier. So 1000 then 1399 (399 apart) pair, and 1000 then 1400 do not.
TEST(TrayClicks, TheSecondPressOfAButtonWithinTheIntervalIsItsDoubleClick) {
    constexpr TrayButton L = TrayButton::Left, R = TrayButton::Right, M = TrayButton::Middle;
    struct Press {
        TrayButton button;
        std::uint32_t tick;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::vector<int> messages;
    } cases[] = {
        {"one right press", {{R, 1000}}, {tray::RightButtonDown}},
        {"right pair inside the interval",
         {{R, 1000}, {R, 1399}},
         {tray::RightButtonDown, tray::RightDoubleClick}},
        {"right pair just too slow", {{R, 1000}, {R, 1400}}, {tray::RightButtonDown, tray::RightButtonDown}},
        {"a slow pair's second press starts a pair of its own",
         {{R, 1000}, {R, 1500}, {R, 1600}},
         {tray::RightButtonDown, tray::RightButtonDown, tray::RightDoubleClick}},
        {"a third quick press is a plain press again",
         {{R, 1000}, {R, 1100}, {R, 1200}, {R, 1300}},
         {tray::RightButtonDown, tray::RightDoubleClick, tray::RightButtonDown, tray::RightDoubleClick}},
        {"another button breaks the pair",
         {{R, 1000}, {L, 1100}, {R, 1200}},
         {tray::RightButtonDown, tray::LeftButtonDown, tray::RightButtonDown}},
        {"left and middle pairs",
         {{L, 0}, {L, 50}, {M, 60}, {M, 70}},
         {tray::LeftButtonDown, tray::LeftDoubleClick, tray::MiddleButtonDown, tray::MiddleDoubleClick}},
        {"across the wrap of the tick",
         {{R, 0xFFFFFF00u}, {R, 0x00000010u}},
         {tray::RightButtonDown, tray::RightDoubleClick}},
        {"a press that seems earlier is no pair",
         {{R, 5000}, {R, 4900}},
         {tray::RightButtonDown, tray::RightButtonDown}},
    };
    // For the wrap case, 0xFFFFFF00 to 0x10 is 0x110, or 272 ticks in unsigned arithmetic, so they
    // pair. 5000 then 4900 wraps to a huge difference, so they do not.
    for (const auto& c : cases) {
        TrayClicks clicks;
        std::vector<int> got;
        for (const Press& p : c.presses)
            got.push_back(clicks.press(p.button, p.tick, 400));
        EXPECT_EQ(got, c.messages) << c.what;
    }
}

// With an interval of 0 or -1, even two presses at the same tick, 0 apart, stay plain presses,
// because no difference is below the interval.
TEST(TrayClicks, AnIntervalOfZeroOrLessMakesNoDoubleClick) {
    for (int interval : {0, -1}) {
        TrayClicks clicks;
        clicks.press(TrayButton::Right, 1000, interval);
        EXPECT_EQ(clicks.press(TrayButton::Right, 1000, interval), tray::RightButtonDown) << interval;
    }
}
