// SPDX-License-Identifier: GPL-3.0-or-later
#include "BehaviourSupport.h"

#include "FrmAbout.h"
#include "FrmChat.h"
#include "FrmMenu.h"
#include "FrmSelect.h"
#include "FrmSettings.h"

#include <QRadioButton>

#include <functional>

using namespace mallowkin;

namespace {

platform::fake::FakeWindow window(platform::WindowId id, QString title, QRect rect) {
    platform::DesktopWindow w;
    w.id = id;
    w.title = std::move(title);
    w.visible = true;
    w.appWindow = true;
    return {w, rect};
}

platform::WindowId id(QWidget* w) {
    return static_cast<platform::WindowId>(w->winId());
}

} // namespace

TEST(Docking, SitsOnTheForegroundWindowsTopEdgeShiftedByDockHeightAndFollowsIt) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    // Not free and docked to the active window is the only flag pair that moves the buddy, as the
    // timer test further down shows case by case.
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
    // DockHeight is in twips at 15 per pixel, so 120 twips lower the buddy by 8 pixels.
    MdlMain::DockHeight = 120;
    rt.fakes.desktop.windows = {window(0x700001, "Editor", QRect(200, 300, 640, 480)),
                                window(0x700002, "Terminal", QRect(50, 40, 300, 200))};
    rt.fakes.desktop.foreground = 0x700001;
    frm.Tmr_WindowDock.setEnabled(true);
    // The fake clock drives the dock timer, so 100 ms lets it tick before the checks.
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.leftTwips(), 200 * 15);
    // Worked through: the window's top is 300 px = 4500 twips, minus the buddy's height of 900
    // twips (60 px), plus 120, gives 3720 twips.
    EXPECT_EQ(frm.topTwips(), 300 * 15 - 900 + 120);

    // It moves: the buddy follows within one tick. Another window comes forward: it jumps.
    rt.fakes.desktop.windows[0].rect.moveTo(260, 310);
    // A docked tick that finds nothing to do waits for an announced change, so each move of a fake
    // window is announced before the clock runs on.
    rt.fakes.desktop.announceChange();
    rt.fakes.clock.advance(100);
    // pos() is in pixels: 310 - 60 + 8 = 258.
    EXPECT_EQ(frm.pos(), QPoint(260, 310 - 60 + 8));
    rt.fakes.desktop.foreground = 0x700002;
    rt.fakes.desktop.announceChange();
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.leftTwips(), 50 * 15);
    // For the Terminal, 40 - 60 + 8 would put the top at -12 px, so the buddy stands at the
    // window's own top instead.
    EXPECT_EQ(frm.topTwips(), 40 * 15) << "no room above: inside, at the window's top edge";

    // A negative height lifts the buddy above the edge, where there is room for it.
    MdlMain::DockHeight = -300;
    // With -300 twips (-20 px), a window top at 400 px leaves room: 400 - 60 - 20 = 320 px.
    rt.fakes.desktop.windows[1].rect.moveTo(50, 400);
    rt.fakes.desktop.announceChange();
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.topTwips(), 400 * 15 - 900 - 300);

    // No foreground window, or one that has gone meanwhile: the buddy stays.
    for (platform::WindowId fg : {platform::WindowId(0), platform::WindowId(0x7000ff)}) {
        rt.fakes.desktop.foreground = fg;
        rt.fakes.desktop.announceChange();
        rt.fakes.clock.advance(100);
        EXPECT_EQ(frm.leftTwips(), 50 * 15) << fg;
        EXPECT_EQ(frm.topTwips(), 400 * 15 - 900 - 300) << fg;
    }
    // After all these ticks, including those with no usable foreground window, the fake process
    // still reads -1 for ended.
    EXPECT_EQ(rt.fakes.process.ended, -1);
}

TEST(Docking, WithNoRoomAboveTheWindowTheBuddyStandsInsideItsTopEdgeOnItsOwnMonitorAndStaysThere) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
    MdlMain::DockHeight = 120;
    // Two monitors, the second one lower. The buddy is 60 pixels high and stands 8 pixels low; a
    // window whose frame reaches above the screen has the buddy at the screen's top.
    rt.fakes.desktop.monitorRects = {QRect(0, 0, 1024, 768), QRect(1024, 200, 1024, 768)};
    struct Case {
        QRect window;
        int top; // pixels, where the buddy stands
    };
    // The buddy needs 60 - 8 = 52 px above a window's top. At 52 it fits exactly (top 0). At 51 it
    // would reach -1, so it stands inside at 51. On the second monitor, whose top is 200, a top of
    // 230 gives 178, so it stands inside at 230. A top of 260 gives 208, which fits. A frame at
    // -20 puts the buddy at the screen's top, 0.
    for (const Case& c :
         {Case{QRect(0, 0, 1024, 768), 0}, Case{QRect(100, 52, 400, 300), 52 - 60 + 8},
          Case{QRect(100, 51, 400, 300), 51}, Case{QRect(1100, 230, 400, 300), 230},
          Case{QRect(1100, 260, 400, 300), 260 - 60 + 8}, Case{QRect(100, -20, 400, 300), 0}}) {
        rt.fakes.desktop.windows = {window(0x700001, "Editor", c.window)};
        rt.fakes.desktop.foreground = 0x700001;
        rt.fakes.desktop.announceChange();
        // Re-enabling the timer after changing the window list makes every case start with a tick.
        frm.Tmr_WindowDock.setEnabled(true);
        rt.fakes.clock.advance(100);
        EXPECT_EQ(frm.pos(), QPoint(c.window.left(), c.top)) << c.window.y();
        // Ticks and the guard that keeps the buddy on the screen leave it there.
        rt.fakes.clock.advance(3000);
        EXPECT_EQ(frm.pos(), QPoint(c.window.left(), c.top)) << c.window.y();
    }
}

TEST(Docking, OurOwnWindowsAndTheUpdaterNeverCarryTheBuddyButTheChatWindowDoes) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
    // With a dock height of 0, the buddy's top is the window's top minus 900 twips.
    MdlMain::DockHeight = 0;
    const QRect elsewhere(500, 500, 200, 200);
    rt.fakes.desktop.windows = {
        window(0x700001, "Editor", QRect(100, 200, 640, 480)),
        window(0x700009, "mallowkin updater - checking", elsewhere),
        window(id(&frm), "Mallowkin", elsewhere),
        window(id(FrmAbout::load()), "About", elsewhere),
        window(id(FrmSelect::load()), "Select", elsewhere),
        window(id(FrmSettings::load()), "Options", elsewhere),
        window(id(FrmMenu::load()), "Menu", elsewhere),
        window(id(FrmChat::load()), "Chat", QRect(30, 400, 200, 100)),
    };
    rt.fakes.desktop.foreground = 0x700001;
    // LockToWindow is called directly, so the docking step runs without the timer.
    MdlMain::LockToWindow();
    // 1500 twips is the Editor's left edge of 100 px.
    ASSERT_EQ(frm.leftTwips(), 1500);
    // The bounds skip the first entry (the Editor) and the last (the Chat). Only the updater and
    // our own forms are tried here, and each must leave the buddy on the Editor.
    for (std::size_t i = 1; i + 1 < rt.fakes.desktop.windows.size(); ++i) {
        rt.fakes.desktop.foreground = rt.fakes.desktop.windows[i].id;
        MdlMain::LockToWindow();
        EXPECT_EQ(frm.leftTwips(), 1500) << rt.fakes.desktop.windows[i].title.toStdString();
        EXPECT_EQ(frm.topTwips(), 200 * 15 - 900) << rt.fakes.desktop.windows[i].title.toStdString();
    }
    rt.fakes.desktop.foreground = rt.fakes.desktop.windows.back().id;
    MdlMain::LockToWindow();
    // The chat window is the one form of ours that carries the buddy: its left of 30 px becomes
    // 450 twips.
    EXPECT_EQ(frm.leftTwips(), 30 * 15);
    // Each form was loaded only to get its window id, so all are unloaded before the test ends.
    for (auto unload :
         {&FrmAbout::unload, &FrmSelect::unload, &FrmSettings::unload, &FrmMenu::unload, &FrmChat::unload})
        unload();
}

TEST(Docking, TheTimerDoesNothingUnlessDockedToTheActiveWindow) {
    struct Case {
        bool free, active;
        bool moves;
    } cases[] = {{true, false, false}, {true, true, false}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        Runtime rt;
        FrmMain& frm = stillBuddy(rt);
        MdlMain::DockFree = c.free;
        MdlMain::DockActive = c.active;
        rt.fakes.desktop.windows = {window(0x700001, "Editor", QRect(100, 200, 640, 480))};
        rt.fakes.desktop.foreground = 0x700001;
        frm.Tmr_WindowDock.setEnabled(true);
        // A tick that can do nothing is not even asked for; the timer still reads as enabled.
        EXPECT_EQ(frm.Tmr_WindowDock.parked(), !c.moves) << c.free << c.active;
        EXPECT_TRUE(frm.Tmr_WindowDock.enabled());
        rt.fakes.clock.advance(1000);
        // 1500 twips is the Editor's left of 100 px, the only place docking would put the buddy.
        EXPECT_EQ(frm.leftTwips() == 1500, c.moves) << c.free << c.active;
        if (!c.free && !c.active) {
            // Not docking, yet not free: the buddy still sits.
            MdlMain::Blink();
            EXPECT_EQ(shownPicture(rt), "Sit/Blink/0.gif");
        }
    }
}

TEST(Docking, EveryWayOfDockingToTheActiveWindowWakesTheParkedTickAndTheBuddyDocks) {
    struct Way {
        const char* name;
        std::function<void(Runtime&)> dock;
    } ways[] = {
        {"settings dialog",
         [](Runtime&) {
             FrmSettings* f = FrmSettings::load();
             f->Option4->setChecked(true);
             // Ticking Option4 and applying it is the dialog's route to the docked-to-active
             // state. Applying must wake the parked tick.
             f->Apply();
             FrmSettings::unload();
         }},
        {"start-up of another buddy with the choice stored",
         [](Runtime& rt) {
             rt.store("Dock", "Free", "False");
             rt.store("Dock", "Active", "True");
             rt.store("Misc", "Flyin", "False");
             // The stored Dock and Misc keys are read during this start-up under another buddy's
             // program name. That start-up must wake the tick too.
             MdlMain::StartupWith({}, QStringLiteral("Ravenelle.exe"));
         }},
        {"the flags set directly",
         [](Runtime&) {
             MdlMain::DockActive = true;
             MdlMain::DockFree = false;
         }},
    };
    for (const Way& way : ways) {
        Runtime rt;
        FrmMain& frm = stillBuddy(rt);
        rt.fakes.desktop.windows = {window(0x700001, "Editor", QRect(100, 200, 640, 480))};
        rt.fakes.desktop.foreground = 0x700001;
        frm.Tmr_WindowDock.setEnabled(true);
        // Before any way is taken the buddy is free. One second of ticks parks the timer and
        // leaves the buddy off the window.
        rt.fakes.clock.advance(1000);
        ASSERT_TRUE(frm.Tmr_WindowDock.parked()) << way.name << ": free, nothing to do";
        ASSERT_NE(frm.leftTwips(), 1500) << way.name;

        way.dock(rt);
        // A single 100 ms advance after docking must be enough, so the way itself has to unpark
        // the tick.
        rt.fakes.clock.advance(100);
        EXPECT_EQ(frm.leftTwips(), 1500) << way.name;
        // The expected top is built from heightTwips() and DockHeight as each way left them, not
        // from fixed numbers.
        EXPECT_EQ(frm.topTwips(), 200 * 15 - frm.heightTwips() + MdlMain::DockHeight) << way.name;
        EXPECT_EQ(rt.fakes.process.ended, -1) << way.name;
    }
}

TEST(Docking, DockedTheTickWaitsForTheDesktopToAnnounceAChangeOrTheBuddyToBeMoved) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    frm.show(); // a hidden window hears of its moves only when it is shown
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
    rt.fakes.desktop.windows = {window(0x700001, "Editor", QRect(100, 200, 640, 480)),
                                window(0x700002, "Terminal", QRect(50, 400, 300, 200))};
    rt.fakes.desktop.foreground = 0x700001;
    frm.Tmr_WindowDock.setEnabled(true);
    rt.fakes.clock.advance(100);
    // With no dock offset, 200 - 60 puts the buddy's bottom on the Editor's top edge.
    ASSERT_EQ(frm.pos(), QPoint(100, 200 - 60));

    // The next tick finds the buddy in place on a desktop that announced nothing: the ticks after
    // it would do the same nothing, and none is asked for until something happens.
    rt.fakes.clock.advance(100);
    EXPECT_TRUE(frm.Tmr_WindowDock.parked());
    // scans counts the desktop reads. An unchanged count after three seconds proves the parked
    // timer did not tick.
    const int scans = rt.fakes.desktop.scans;
    rt.fakes.clock.advance(3000);
    EXPECT_EQ(rt.fakes.desktop.scans, scans) << "no tick looked at the desktop";
    EXPECT_TRUE(frm.Tmr_WindowDock.enabled()) << "as the debug log reads it";

    // Whatever the desktop announces, and whoever moves the buddy, the next tick comes within
    // its interval and docking follows.
    struct Step {
        const char* what;
        std::function<void()> change;
        QPoint at;
    } steps[] = {
        {"the window moves",
         [&] {
             // Each step's lambda changes the fake desktop or the buddy. Announcing the change, or
             // moving the buddy itself, is what must wake the tick.
             rt.fakes.desktop.windows[0].rect.moveTo(260, 310);
             rt.fakes.desktop.announceChange();
         },
         QPoint(260, 310 - 60)},
        {"another window comes forward",
         [&] {
             rt.fakes.desktop.foreground = 0x700002;
             rt.fakes.desktop.announceChange();
         },
         QPoint(50, 400 - 60)},
        {"the buddy is put elsewhere", [&] { frm.moveTwips(6000, 30); }, QPoint(50, 400 - 60)},
        {"the buddy changes size", [&] { frm.moveTwips(750, 5100, 1200, 1200); }, QPoint(50, 400 - 80)},
    };
    for (const Step& step : steps) {
        step.change();
        rt.fakes.clock.advance(100);
        EXPECT_EQ(frm.pos(), step.at) << step.what;
        // 200 ms more gives a tick that finds the buddy in place, and the timer parks again.
        rt.fakes.clock.advance(200);
        EXPECT_TRUE(frm.Tmr_WindowDock.parked()) << step.what << ": in place again, it waits";
    }
    EXPECT_EQ(rt.fakes.process.ended, -1);
}
