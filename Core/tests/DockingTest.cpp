#include "BehaviourSupport.h"

#include "FrmAbout.h"
#include "FrmChat.h"
#include "FrmMenu.h"
#include "FrmSelect.h"
#include "FrmSettings.h"

using namespace mallowkin;

namespace {

platform::DesktopWindow window(platform::WindowId id, QString title, QRect rect) {
    platform::DesktopWindow w;
    w.id = id;
    w.title = std::move(title);
    w.visible = true;
    w.appWindow = true;
    w.rect = rect;
    return w;
}

platform::WindowId id(QWidget* w) {
    return static_cast<platform::WindowId>(w->winId());
}

} // namespace

TEST(Docking, SitsOnTheForegroundWindowsTopEdgeShiftedByDockHeightAndFollowsIt) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
    MdlMain::DockHeight = 120;
    rt.fakes.desktop.windows = {window(0x700001, "Editor", QRect(200, 300, 640, 480)),
                                window(0x700002, "Terminal", QRect(50, 40, 300, 200))};
    rt.fakes.desktop.foreground = 0x700001;
    frm.Tmr_WindowDock.setEnabled(true);
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.leftTwips(), 200 * 15);
    EXPECT_EQ(frm.topTwips(), 300 * 15 - 900 + 120);

    // It moves: the buddy follows within one tick. Another window comes forward: it jumps.
    rt.fakes.desktop.windows[0].rect.moveTo(260, 310);
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.pos(), QPoint(260, 310 - 60 + 8));
    rt.fakes.desktop.foreground = 0x700002;
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.leftTwips(), 50 * 15);
    EXPECT_EQ(frm.topTwips(), 40 * 15 - 900 + 120) << "partly above the screen: the guard's business";

    // A negative height lifts the buddy above the edge.
    MdlMain::DockHeight = -300;
    rt.fakes.clock.advance(100);
    EXPECT_EQ(frm.topTwips(), 40 * 15 - 900 - 300);

    // No foreground window, or one that has gone meanwhile: the buddy stays.
    for (platform::WindowId fg : {platform::WindowId(0), platform::WindowId(0x7000ff)}) {
        rt.fakes.desktop.foreground = fg;
        rt.fakes.clock.advance(100);
        EXPECT_EQ(frm.leftTwips(), 50 * 15) << fg;
        EXPECT_EQ(frm.topTwips(), 40 * 15 - 900 - 300) << fg;
    }
    EXPECT_EQ(rt.fakes.process.ended, -1);
}

TEST(Docking, OurOwnWindowsAndTheUpdaterNeverCarryTheBuddyButTheChatWindowDoes) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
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
    MdlMain::LockToWindow();
    ASSERT_EQ(frm.leftTwips(), 1500);
    for (std::size_t i = 1; i + 1 < rt.fakes.desktop.windows.size(); ++i) {
        rt.fakes.desktop.foreground = rt.fakes.desktop.windows[i].id;
        MdlMain::LockToWindow();
        EXPECT_EQ(frm.leftTwips(), 1500) << rt.fakes.desktop.windows[i].title.toStdString();
        EXPECT_EQ(frm.topTwips(), 200 * 15 - 900) << rt.fakes.desktop.windows[i].title.toStdString();
    }
    rt.fakes.desktop.foreground = rt.fakes.desktop.windows.back().id;
    MdlMain::LockToWindow();
    EXPECT_EQ(frm.leftTwips(), 30 * 15);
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
        rt.fakes.clock.advance(1000);
        EXPECT_EQ(frm.leftTwips() == 1500, c.moves) << c.free << c.active;
        if (!c.free && !c.active) {
            // Not docking, yet not free: the buddy still sits.
            MdlMain::Blink();
            EXPECT_EQ(shownPicture(rt), "Sit/Blink/0.gif");
        }
    }
}
