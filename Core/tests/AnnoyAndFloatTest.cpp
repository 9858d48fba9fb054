// SPDX-License-Identifier: GPL-3.0-or-later
#include "BehaviourSupport.h"

#include <functional>

using namespace mallowkin;

// The fake screen is 1024 x 768 pixels: 15360 x 11520 twips. The buddy is 1200 x 900 twips.

TEST(WindowGuard, KeepsTheWholeBuddyOnTheScreen) {
    // Each case gives a place and where the guard must leave it. 14160 is 15360 less the buddy's
    // 1200 twips of width, and 10620 is 11520 less its 900 of height. 2 is the least left and top
    // the cases accept, as -30 and -1 show.
    struct Case {
        double left, top;
        double wantLeft, wantTop;
    } cases[] = {
        {3000, 3000, 3000, 3000},     {-30, 3000, 2, 3000},         {14200, 3000, 14160, 3000},
        {3000, -1, 3000, 2},          {3000, 10700, 3000, 10620},   {-500, -500, 2, 2},
        {20000, 20000, 14160, 10620}, {14160, 10620, 14160, 10620},
    };
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    for (const auto& c : cases) {
        frm.moveTwips(c.left, c.top);
        frm.Tmr_Error_Timer();
        EXPECT_EQ(frm.leftTwips(), c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(frm.topTwips(), c.wantTop) << c.left << "," << c.top;
    }
    // Bringing the buddy back onto the screen plays no sound.
    EXPECT_TRUE(rt.fakes.sound.commands.empty());
}

// Two monitors of different sizes: the primary 1920 x 1080 on the left (28800 x 16200 twips),
// a 1280 x 800 one on its right with its bottom on the same line (twips: left 28800, top 4200,
// right 48000, bottom 16200). Above the right one lies a gap that belongs to neither.
const std::vector<QRect> twoMonitors = {QRect(0, 0, 1920, 1080), QRect(1920, 280, 1280, 800)};

TEST(WindowGuard, KeepsTheBuddyOnTheMonitorItStandsOnNeverInAGap) {
    // On the right monitor the same rule holds. 46800 is its right edge 48000 less the width,
    // 15300 its bottom 16200 less the height, and 4202 and 28802 are its top and left plus 2.
    // 27600 is the primary's right edge 28800 less the width.
    struct Case {
        const char* what;
        double left, top;
        double wantLeft, wantTop;
    } cases[] = {
        {"inside the right monitor", 30000, 6000, 30000, 6000},
        {"past the right monitor's right edge", 47500, 6000, 46800, 6000},
        {"above the right monitor's top, centre on it", 30000, 4100, 30000, 4202},
        {"centre in the gap, partly on the right monitor", 30000, 3600, 30000, 4202},
        {"past the bottom, partly on the right monitor", 30000, 15800, 30000, 15300},
        {"wholly in the gap: back on the primary", 35000, 1000, 27600, 1000},
        {"across the border, centre on the left", 28000, 6000, 27600, 6000},
        {"across the border, centre on the right", 28500, 6000, 28802, 6000},
        {"past the primary's bottom", 3000, 15800, 3000, 15300},
    };
    Runtime rt;
    rt.fakes.desktop.monitorRects = twoMonitors;
    FrmMain& frm = stillBuddy(rt);
    for (const auto& c : cases) {
        frm.moveTwips(c.left, c.top);
        frm.Tmr_Error_Timer();
        EXPECT_EQ(frm.leftTwips(), c.wantLeft) << c.what;
        EXPECT_EQ(frm.topTwips(), c.wantTop) << c.what;
    }
}

TEST(WindowGuard, ABuddyWhoseMonitorWasRemovedComesBackToThePrimary) {
    Runtime rt;
    rt.fakes.desktop.monitorRects = twoMonitors;
    FrmMain& frm = stillBuddy(rt);
    // 40000 lies on the right monitor, so the first tick leaves it there. With only the primary
    // left, the buddy goes to the primary's right limit, 27600, and keeps its top.
    frm.moveTwips(40000, 6000);
    frm.Tmr_Error_Timer();
    ASSERT_EQ(frm.leftTwips(), 40000) << "at home on the right monitor";
    rt.fakes.desktop.monitorRects = {twoMonitors.front()};
    frm.Tmr_Error_Timer();
    EXPECT_EQ(frm.leftTwips(), 27600);
    EXPECT_EQ(frm.topTwips(), 6000);
}

TEST(WindowGuard, AMinimisedBuddyIsRestoredWithinTwoSecondsAndAnnoyed) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    frm.show();
    frm.Tmr_Error.setEnabled(true);
    frm.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(frm.isMinimized());
    rt.fakes.clock.advance(2000);
    EXPECT_FALSE(frm.isMinimized());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(rt.fakes.sound.starts[rt.path("Buddies/Sounds/ANNOY.wav")], 1);
    // A second tick, with the buddy already restored, must not play ANNOY again.
    rt.fakes.clock.advance(2000);
    EXPECT_EQ(rt.fakes.sound.starts[rt.path("Buddies/Sounds/ANNOY.wav")], 1) << "only when it was minimised";
}

TEST(WindowGuard, WaitsWhileNothingItLooksAtChangesAndWakesForEachThingThatDoes) {
    Runtime rt;
    rt.fakes.desktop.monitorRects = twoMonitors;
    FrmMain& frm = stillBuddy(rt);
    frm.show();
    frm.moveTwips(40000, 6000);
    frm.Tmr_Error.setEnabled(true);
    rt.fakes.clock.advance(2000);
    // After a tick that finds nothing to do, the timer is parked, yet enabled() still reads true.
    EXPECT_TRUE(frm.Tmr_Error.parked()) << "in place: it waits";
    EXPECT_TRUE(frm.Tmr_Error.enabled()) << "as the debug log reads it";

    // Each step makes one change and expects it handled within two seconds. It then expects the
    // timer parked again two seconds later.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<bool()> handled;
    } steps[] = {
        {"minimised", [&] { frm.setWindowState(Qt::WindowMinimized); }, [&] { return !frm.isMinimized(); }},
        {"moved half off its monitor", [&] { frm.moveTwips(-600, 6000); },
         [&] { return frm.leftTwips() == 2; }},
        {"its monitor removed",
         [&] {
             frm.moveTwips(40000, 6000);
             rt.fakes.clock.advance(2000);
             ASSERT_TRUE(frm.Tmr_Error.parked());
             // The move and the wait park the timer first, so announceChange is what must wake it
             // for the removed monitor.
             rt.fakes.desktop.monitorRects = {twoMonitors.front()};
             rt.fakes.desktop.announceChange();
         },
         [&] { return frm.leftTwips() == 27600; }},
    };
    for (const Step& step : steps) {
        step.change();
        rt.fakes.clock.advance(2000);
        EXPECT_TRUE(step.handled()) << step.what;
        rt.fakes.clock.advance(2000);
        EXPECT_TRUE(frm.Tmr_Error.parked()) << step.what << ": in place again, it waits";
    }
}

TEST(Float, DriftsUpToTwentyFiveTwipsAndCatchesOnlyEdgesThatLeftTheScreen) {
    // In these cases a draw of 0 moves by -25 twips, 0.5 by nothing and 0.999 by +24. From
    // 3000,3000 the draws 0.0 and 0.999 give top 2975 and left 3024.
    struct Case {
        double left, top;
        double uy, ux; // the two draws: dy first
        double wantLeft, wantTop;
    } cases[] = {
        {3000, 3000, 0.5, 0.5, 3000, 3000},
        {3000, 3000, 0.0, 0.999, 3024, 2975},
        {10, 3000, 0.5, 0.0, 2, 3000},
        {3000, 10, 0.0, 0.5, 3000, 2},
        // Past the right or bottom edge only in part: left to the guard.
        {15000, 11000, 0.999, 0.999, 15024, 11024},
        {15350, 11510, 0.999, 0.999, 14160, 10620},
    };
    // 10 drifted by -25 would be -15, so it is caught at 2. 15000 plus 24 still leaves part of the
    // buddy on the screen and stays, while 15350 plus 24 passes 15360 and goes to 14160, 10620.
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    for (const auto& c : cases) {
        frm.moveTwips(c.left, c.top);
        rt.fakes.random.script({c.uy, c.ux});
        frm.Tmr_Float_Timer();
        EXPECT_EQ(frm.leftTwips(), c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(frm.topTwips(), c.wantTop) << c.left << "," << c.top;
        // Each tick uses exactly its two scripted draws.
        EXPECT_EQ(rt.fakes.random.left(), 0u);
    }
}

TEST(Float, StaysOnTheMonitorItStandsOn) {
    // 28810 less 25 passes the right monitor's left edge 28800 and is caught at 28802. 47990 plus
    // 24 passes 48000 and goes to 46800, while 47500 plus 24 stays.
    struct Case {
        const char* what;
        double left, top;
        double uy, ux;
        double wantLeft, wantTop;
    } cases[] = {
        {"drifts on the right monitor", 30000, 6000, 0.0, 0.999, 30024, 5975},
        {"left edge off the right monitor", 28810, 6000, 0.5, 0.0, 28802, 6000},
        {"top edge into the gap above the right monitor", 30000, 4210, 0.0, 0.5, 30000, 4202},
        {"past the right monitor's right edge only in part", 47500, 6000, 0.5, 0.999, 47524, 6000},
        {"left edge past the right monitor's right edge", 47990, 6000, 0.5, 0.999, 46800, 6000},
        {"top edge past the right monitor's bottom", 30000, 16190, 0.999, 0.5, 30000, 15300},
    };
    Runtime rt;
    rt.fakes.desktop.monitorRects = twoMonitors;
    FrmMain& frm = stillBuddy(rt);
    for (const auto& c : cases) {
        frm.moveTwips(c.left, c.top);
        rt.fakes.random.script({c.uy, c.ux});
        frm.Tmr_Float_Timer();
        EXPECT_EQ(frm.leftTwips(), c.wantLeft) << c.what;
        EXPECT_EQ(frm.topTwips(), c.wantTop) << c.what;
    }
}

TEST(Float, OnlyAFreeBuddyOutsideTheGardenFloatsAlsoWhileAsleep) {
    // Active(0) runs before the float timer is enabled, so sleep's EnableTimers(false) does not
    // stop it. A draw of 0.9 moves the buddy off 3000 whenever it floats.
    struct Case {
        bool free, garden, asleep;
        bool floats;
    } cases[] = {{true, false, false, true},
                 {false, false, false, false},
                 {true, true, false, false},
                 {true, false, true, true}};
    for (const auto& c : cases) {
        Runtime rt;
        FrmMain& frm = stillBuddy(rt);
        MdlMain::DockFree = c.free;
        MdlMain::GardenOn = c.garden;
        if (c.asleep)
            MdlMain::Active(0);
        frm.Tmr_Float.setEnabled(true);
        rt.fakes.random.script({0.9, 0.9, 0.9, 0.9});
        rt.fakes.clock.advance(2000);
        EXPECT_EQ(frm.leftTwips() != 3000, c.floats) << c.free << c.garden << c.asleep;
        // There are two ticks in the two seconds, and each one reseeds whether or not the buddy
        // floats.
        EXPECT_EQ(rt.fakes.random.reseeds(), 2) << "reseeded on every tick";
    }
}

TEST(Float, AMinimisedFloatingBuddyComesBackAtTheNextTick) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    frm.show();
    frm.Tmr_Float.setEnabled(true);
    frm.setWindowState(Qt::WindowMinimized);
    // One second is one float tick, which restores the buddy and plays ANNOY once.
    rt.fakes.clock.advance(1000);
    EXPECT_FALSE(frm.isMinimized());
    EXPECT_EQ(rt.fakes.sound.starts[rt.path("Buddies/Sounds/ANNOY.wav")], 1);
}
