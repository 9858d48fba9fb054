#include "BehaviourSupport.h"

using namespace mallowkin;

// The fake screen is 1024 x 768 pixels: 15360 x 11520 twips. The buddy is 1200 x 900 twips.

TEST(WindowGuard, KeepsTheWholeBuddyOnTheScreen) {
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
    EXPECT_TRUE(rt.fakes.sound.commands.empty());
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
    rt.fakes.clock.advance(2000);
    EXPECT_EQ(rt.fakes.sound.starts[rt.path("Buddies/Sounds/ANNOY.wav")], 1) << "only when it was minimised";
}

TEST(Float, DriftsUpToTwentyFiveTwipsAndCatchesOnlyEdgesThatLeftTheScreen) {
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
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    for (const auto& c : cases) {
        frm.moveTwips(c.left, c.top);
        rt.fakes.random.script({c.uy, c.ux});
        frm.Tmr_Float_Timer();
        EXPECT_EQ(frm.leftTwips(), c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(frm.topTwips(), c.wantTop) << c.left << "," << c.top;
        EXPECT_EQ(rt.fakes.random.left(), 0u);
    }
}

TEST(Float, OnlyAFreeBuddyOutsideTheGardenFloatsAlsoWhileAsleep) {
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
        EXPECT_EQ(rt.fakes.random.reseeds(), 2) << "reseeded on every tick";
    }
}

TEST(Float, AMinimisedFloatingBuddyComesBackAtTheNextTick) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    frm.show();
    frm.Tmr_Float.setEnabled(true);
    frm.setWindowState(Qt::WindowMinimized);
    rt.fakes.clock.advance(1000);
    EXPECT_FALSE(frm.isMinimized());
    EXPECT_EQ(rt.fakes.sound.starts[rt.path("Buddies/Sounds/ANNOY.wav")], 1);
}
