// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "Conversions.h"

#include "platform/Clock.h"
#include "platform/Timer.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace mallowkin;

// Each text either converts (0) or raises the VbError number given; a conversion that does not
// throw must have expected 0.
TEST(Conversions, TextsBecomeValuesOrRaiseTheOriginalErrors) {
    struct Case {
        const char* text;
        int expectedError; // 0: converts
    } boolCases[] = {{"True", 0}, {"false", 0}, {"TRUE", 0}, {"0", 0}, {"-1", 0}, {" 2.5 ", 0},
                     {"", 13},    {"yes", 13},  {"Tru", 13}};
    for (const auto& c : boolCases) {
        try {
            CBool(c.text);
            EXPECT_EQ(c.expectedError, 0) << c.text;
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), c.expectedError) << c.text;
        }
    }
    // "-1" is true and "0" is false, and words are read case-insensitively ("fAlSe").
    EXPECT_TRUE(CBool("-1"));
    EXPECT_FALSE(CBool("0"));
    EXPECT_FALSE(CBool("fAlSe"));
    EXPECT_EQ(CSng(" 12.5 "), 12.5f);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. "&H10" is read as
    // hexadecimal 16.
    EXPECT_EQ(CLng("2.5"), 2);
    EXPECT_EQ(CLng("3.5"), 4);
    EXPECT_EQ(CLng("&H10"), 16);
    struct Bad {
        const char* text;
        int number;
    } badNumbers[] = {{"", 13}, {"12px", 13}, {"2147483648", 6}, {"-2147483649", 6}};
    for (const auto& b : badNumbers) {
        try {
            CLng(b.text);
            ADD_FAILURE() << b.text << " converted";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), b.number) << b.text;
        }
    }
    // 1e39 is beyond the float range, so CSng throws rather than giving infinity.
    EXPECT_THROW(CSng("1e39"), platform::VbError);
}

TEST(BuddyWindow, OnlyExactPureGreenIsSeeThroughAndTheShapeFollowsTheClockLabel) {
    Runtime rt;
    testbuddy::writeBuddy(rt.buddies());
    FrmMain& frm = MdlMain::frmMain();
    frm.moveTwips(0, 0, 1200, 900);
    frm.setKeyColourShaping(true);
    frm.setPicture(QString::fromStdString(rt.path("Buddies/Images/Normal/Blink/0.gif")));
    const QImage picture = frm.picture();
    // Checks first that decoding kept the key colour exact; otherwise the shape checks below would
    // test nothing.
    ASSERT_EQ(picture.pixel(0, 0), qRgb(0, 255, 0)) << "the GIF keeps the key colour exactly";
    const QRegion shape = frm.shape();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "pure green: see-through";
    EXPECT_TRUE(shape.contains(QPoint(1, 1))) << "green 254: drawn";
    EXPECT_TRUE(shape.contains(QPoint(40, 30))) << "the figure";
    // On a grid of every 5th column and 7th row, a point is in the shape exactly when its pixel is
    // not pure green (0, 255, 0). Green 254 stays drawn.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 5)
            ASSERT_EQ(shape.contains(QPoint(x, y)), picture.pixel(x, y) != qRgb(0, 255, 0)) << x << "," << y;

    // The label's white text joins the shape while it shows, and leaves it when hidden.
    frm.LblTime->move(2, 45);
    frm.LblTime->setText("03 PM");
    frm.LblTime->show();
    const QRegion withLabel = frm.shape();
    // Showing the label adds region that overlaps the label's geometry. Hiding it gives back
    // exactly the shape without it.
    EXPECT_FALSE((withLabel - shape).isEmpty());
    EXPECT_TRUE((withLabel - shape).boundingRect().intersects(frm.LblTime->geometry()));
    frm.LblTime->hide();
    EXPECT_EQ(frm.shape(), shape);
}

TEST(BuddyWindow, EachFrameIsDecodedOnceUntilItsFileChanges) {
    Runtime rt;
    testbuddy::writeBuddy(rt.buddies());
    FrmMain& frm = MdlMain::frmMain();
    const QString zero = QString::fromStdString(rt.path("Buddies/Images/Normal/Blink/0.gif"));
    const QString one = QString::fromStdString(rt.path("Buddies/Images/Normal/Blink/1.gif"));
    // Ten loads of two files decode only twice, so repeated frames come from the cache.
    for (int i = 0; i < 5; ++i) {
        frm.setPicture(zero);
        frm.setPicture(one);
    }
    EXPECT_EQ(frm.frames().decodes(), 2);
    // Rewrites frame 0 as 30x20 and moves its modification time 2 s forward, so that the change
    // shows even if the rewrite keeps the same timestamp. The next load decodes again and shows
    // the new size.
    testbuddy::writeGif(zero.toStdString(), testbuddy::frame(30, 20, 7));
    std::filesystem::last_write_time(zero.toStdString(),
                                     std::filesystem::last_write_time(zero.toStdString()) + std::chrono::seconds(2));
    frm.setPicture(zero);
    EXPECT_EQ(frm.frames().decodes(), 3);
    EXPECT_EQ(frm.picture().size(), QSize(30, 20));

    struct Case {
        const char* file;
        int number;
    } failures[] = {{"Buddies/Images/none.gif", 53}, {"Buddies/Settings.ini", 481}};
    for (const auto& f : failures) {
        try {
            frm.setPicture(QString::fromStdString(rt.path(f.file)));
            ADD_FAILURE() << f.file;
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), f.number) << f.file;
        }
    }
}

TEST(BuddyWindow, EnableTimersSwitchesOnlyTheTaggedOnes) {
    Runtime rt;
    FrmMain& frm = MdlMain::frmMain();
    frm.Tmr_Float.setEnabled(true);
    // Float is switched on by hand first, so that its staying on shows EnableTimers leaves it
    // alone. The characters follow the order of timers() given in the trailing comment. Only Dock,
    // Chime, Breathe and Blink are off.
    frm.EnableTimers(false);
    std::string states;
    for (auto& [name, timer] : frm.timers())
        states += timer->enabled() ? '1' : '0';
    EXPECT_EQ(states, "0011100"); // Dock, Chime off; Error, Float, Rnd untouched; Breathe, Blink off
    // The intervals, in milliseconds, that these timers keep.
    EXPECT_EQ(frm.Tmr_WindowDock.interval(), 100);
    EXPECT_EQ(frm.Tmr_Chime.interval(), 2000);
    EXPECT_EQ(frm.Tmr_Error.interval(), 2000);
    EXPECT_EQ(frm.Tmr_Float.interval(), 1000);
    EXPECT_EQ(frm.Tmr_Rnd.interval(), 9000);
    EXPECT_EQ(frm.Tmr_Breathe.interval(), 4200);
    EXPECT_EQ(frm.Tmr_Blink.interval(), 7100);
}

TEST(BuddyWindow, TitleLabelDragRightClickAndDoubleClick) {
    Runtime rt;
    ASSERT_FALSE(rt.startup());
    FrmMain& frm = MdlMain::frmMain();
    bool timersOffDuringMenu = false;
    int menus = 0;
    // The menu hook runs while the menu would be open. It records whether the Blink and WindowDock
    // timers are off at that moment; Blink being on afterwards shows they are switched back.
    MdlMain::showContextMenu = [&](QPoint) {
        ++menus;
        timersOffDuringMenu = !frm.Tmr_Blink.enabled() && !frm.Tmr_WindowDock.enabled();
    };
    const std::string click2 = rt.path("Buddies/Sounds/click2.wav");
    // With the random value scripted to 0.5, the right press plays click2.wav.
    rt.fakes.random.script({0.5});
    rt.fakes.sound.commands.clear();
    frm.lbl_title_MouseDown(FrmMain::vbRightButton);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(timersOffDuringMenu);
    EXPECT_TRUE(frm.Tmr_Blink.enabled()) << "switched on again after the menu";
    EXPECT_TRUE(rt.fakes.sound.playing(click2));

    // Asleep: no click, and the tagged timers stay off.
    MdlMain::Active(0);
    // While inactive the menu still opens, but no sound command is sent and Blink stays off.
    rt.fakes.sound.commands.clear();
    frm.lbl_title_MouseDown(FrmMain::vbRightButton);
    EXPECT_EQ(menus, 2);
    EXPECT_TRUE(rt.fakes.sound.commands.empty());
    EXPECT_FALSE(frm.Tmr_Blink.enabled());
    MdlMain::Active(1);

    // A left press while docked leaves the window where it is; free, it waits for the button.
    MdlMain::DockFree = false;
    // Docked, a left press on the title leaves the position unchanged and the timers running.
    const QPoint at = frm.pos();
    frm.lbl_title_MouseDown(FrmMain::vbLeftButton);
    EXPECT_EQ(frm.pos(), at);
    EXPECT_TRUE(frm.Tmr_Blink.enabled());

    // A double-click hides the window but keeps the tray icon.
    frm.lbl_title_DblClick();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_TRUE(rt.fakes.tray.shown) << "the icon stays";
}

TEST(TrayIcon, TooltipNamesVersionAndTimeOfDayAndTurnsToNightAtNine) {
    Runtime rt;
    // Five seconds before 21:00 the tooltip says Evening.
    rt.fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(20, 59, 55)));
    ASSERT_FALSE(rt.startup());
    EXPECT_EQ(rt.fakes.tray.tooltip, "Mallowkin 1.00\nBuddyTime: Evening");
    // The 64-character tip field holds the text with CRLF, then a NUL, then padding starting with
    // a space.
    const QString field = MdlMain::trayTooltipField("Evening");
    EXPECT_EQ(field.size(), 64);
    EXPECT_TRUE(field.startsWith(QString("Mallowkin 1.00\r\nBuddyTime: Evening") + QChar(0) + " "));
    EXPECT_FALSE(MdlMain::Asleep);

    // The next Rnd tick after 21:00 refreshes the tip; GetTime puts the buddy to sleep.
    rt.fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(21, 0, 1)));
    // Once past 21:00, the refresh turns the tip to Night and, through GetTime, sets Asleep, plays
    // sleep.wav and shows Rnd/Sleep.gif.
    MdlMain::UpdateIconTray(0);
    EXPECT_EQ(rt.fakes.tray.tooltip, "Mallowkin 1.00\nBuddyTime: Night");
    EXPECT_TRUE(MdlMain::Asleep);
    EXPECT_TRUE(rt.fakes.sound.playing(rt.path("Buddies/Sounds/sleep.wav")));
    EXPECT_TRUE(MdlMain::frmMain().picturePath().endsWith("Rnd/Sleep.gif"));

    struct Case {
        int hour;
        const char* word;
    } words[] = {{0, "Night"},     {6, "Night"},      {7, "Morning"},  {10, "Morning"}, {11, "Mid-Day"},
                 {12, "Mid-Day"},  {13, "Afternoon"}, {17, "Afternoon"}, {18, "Evening"}, {20, "Evening"},
                 {21, "Night"},    {23, "Night"}};
    // The hour bands run 0–6 Night, 7–10 Morning, 11–12 Mid-Day, 13–17 Afternoon, 18–20 Evening
    // and 21–23 Night. GetTime sets Asleep only for Night.
    for (const auto& c : words) {
        rt.fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(c.hour, 30)));
        EXPECT_EQ(MdlMain::GetTime(), c.word) << c.hour;
        EXPECT_EQ(MdlMain::Asleep, std::string(c.word) == "Night") << c.hour;
    }
}

// Right presses pair up within the 400 ms double-click time. A gap of 250 ms opens the menu and a
// gap of exactly 400 ms does not. Four quick presses give two menus, because a used pair does not
// also pair its second press with the third. Left and middle pairs never open the menu.
TEST(TrayIcon, TwoRightPressesWithinTheDoubleClickTimeOpenTheMenuOnce) {
    Runtime rt;
    ASSERT_FALSE(rt.startup());
    int menus = 0;
    MdlMain::showContextMenu = [&](QPoint) { ++menus; };
    constexpr platform::TrayButton L = platform::TrayButton::Left, R = platform::TrayButton::Right,
                                   M = platform::TrayButton::Middle;
    ASSERT_EQ(rt.fakes.tray.doubleClickMs, 400);
    struct Press {
        platform::TrayButton button;
        std::uint32_t afterMs;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        int menus;
    } cases[] = {
        {"one right press", {{R, 0}}, 0},
        {"a quick right pair", {{R, 0}, {R, 250}}, 1},
        {"a right pair slower than the double-click time", {{R, 0}, {R, 400}}, 0},
        {"four quick right presses", {{R, 0}, {R, 100}, {R, 100}, {R, 100}}, 2},
        {"a quick left pair", {{L, 0}, {L, 100}}, 0},
        {"a quick middle pair", {{M, 0}, {M, 100}}, 0},
    };
    for (const auto& c : cases) {
        menus = 0;
        // 1000 ms keeps the last press of one case from pairing with the first press of the next.
        rt.fakes.clock.advance(1000); // well apart from the case before
        for (const Press& p : c.presses) {
            rt.fakes.clock.advance(p.afterMs);
            rt.fakes.tray.press(p.button);
        }
        EXPECT_EQ(menus, c.menus) << c.what;
    }
}

TEST(TrayIcon, TheMenuRequestClicksUnlessAsleep) {
    Runtime rt;
    ASSERT_FALSE(rt.startup());
    int menus = 0;
    MdlMain::showContextMenu = [&](QPoint) { ++menus; };
    // With 0.99 scripted, the pair that opens the menu plays click3.wav. A single press alone
    // makes no sound.
    rt.fakes.random.script({0.99});
    rt.fakes.sound.commands.clear();
    rt.fakes.tray.press(platform::TrayButton::Right);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(rt.fakes.sound.commands.empty()) << "no sound for the first press";
    rt.fakes.tray.press(platform::TrayButton::Right);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(rt.fakes.sound.playing(rt.path("Buddies/Sounds/click3.wav")));

    MdlMain::Asleep = true;
    rt.fakes.sound.commands.clear();
    // Asleep, a pair still opens the menu but sends no sound commands.
    rt.fakes.tray.press(platform::TrayButton::Right);
    rt.fakes.tray.press(platform::TrayButton::Right);
    EXPECT_EQ(menus, 2);
    EXPECT_TRUE(rt.fakes.sound.commands.empty());
}

TEST(TrayIcon, ANotificationAreaThatStartsMinutesLateGetsTheIconAsItIsThen) {
    Runtime rt;
    // Starts at 20:58:30 with no notification area. Three minutes later, when it appears, the icon
    // is there with the Night tip that applies after 21:00.
    rt.fakes.tray.host = false; // early at log-in: no panel yet
    rt.fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(20, 58, 30)));
    ASSERT_FALSE(rt.startup());
    int menus = 0;
    MdlMain::showContextMenu = [&](QPoint) { ++menus; };
    const auto rightDoubleClick = [&] {
        rt.fakes.tray.press(platform::TrayButton::Right);
        rt.fakes.clock.advance(150);
        rt.fakes.tray.press(platform::TrayButton::Right);
    };

    // Three minutes on, past nine: the program has kept its icon and its tooltip current.
    rt.fakes.clock.advance(3 * 60 * 1000);
    rt.fakes.tray.host = true;
    EXPECT_TRUE(rt.fakes.tray.inTray());
    EXPECT_TRUE(rt.fakes.tray.hasIcon);
    EXPECT_EQ(rt.fakes.tray.tooltip, "Mallowkin 1.00\nBuddyTime: Night");
    rightDoubleClick();
    EXPECT_EQ(menus, 1);

    // The panel restarts a minute later: the icon is there again and still answers.
    rt.fakes.tray.host = false;
    rt.fakes.clock.advance(60 * 1000);
    rt.fakes.tray.host = true;
    EXPECT_TRUE(rt.fakes.tray.inTray());
    rightDoubleClick();
    EXPECT_EQ(menus, 2);
    // Through the panel's absence and restart, the icon was added once and never removed.
    EXPECT_EQ(std::count(rt.fakes.tray.calls.begin(), rt.fakes.tray.calls.end(), "add"), 1)
        << "added once at start-up, never given up";
    EXPECT_EQ(std::count(rt.fakes.tray.calls.begin(), rt.fakes.tray.calls.end(), "remove"), 0);
}

TEST(Sound, PlayAndStopSendTheCommandsForTheFileAndWait) {
    Runtime rt;
    testbuddy::writeBuddy(rt.buddies());
    const std::string folder = rt.dir.path().string();
    struct Case {
        QString name, folder;
        std::string device;
    } cases[] = {
        {"open", "None", folder + "/Buddies/Sounds/open.wav"},
        {"About.mp3", QString::fromStdString(folder) + "\\", folder + "/About.mp3"},
        {"x.wav", "none", "nonex.wav"},
        {"tail.wav  ", "  /tmp/a b/", "/tmp/a b/tail.wav"},
    };
    for (const auto& c : cases) {
        rt.fakes.sound.commands.clear();
        const auto start = rt.fakes.clock.elapsed();
        MdlMain::PlaySound(c.name, c.folder);
        const std::string d = "\"" + c.device + "\"";
        // Each play closes, opens and plays the quoted file, then waits 200 ms. Each stop sends
        // stop, then close.
        EXPECT_EQ(rt.fakes.sound.commands, (std::vector<std::string>{"close " + d, "open " + d, "play " + d}));
        EXPECT_EQ(rt.fakes.clock.elapsed() - start, 200u);
        rt.fakes.sound.commands.clear();
        MdlMain::StopSound(c.name, c.folder);
        EXPECT_EQ(rt.fakes.sound.commands, (std::vector<std::string>{"stop " + d, "close " + d}));
    }

    // Replaying restarts, two files overlap, a missing one is silent.
    const std::string open = folder + "/Buddies/Sounds/open.wav", fly = folder + "/Buddies/Sounds/fly.wav";
    // Counted against the starts made so far, so the two plays of open.wav below show up as two
    // more starts while fly.wav keeps playing.
    const int openStarts = rt.fakes.sound.starts[open];
    MdlMain::PlaySound("open", "None");
    MdlMain::PlaySound("fly", "None");
    MdlMain::PlaySound("open", "None");
    EXPECT_TRUE(rt.fakes.sound.playing(open));
    EXPECT_TRUE(rt.fakes.sound.playing(fly));
    EXPECT_EQ(rt.fakes.sound.starts[open] - openStarts, 2);
    // A missing file neither plays nor shows a dialog.
    MdlMain::PlaySound("missing", "None");
    EXPECT_FALSE(rt.fakes.sound.playing(folder + "/Buddies/Sounds/missing.wav"));
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());

    // With sound off, neither call sends a command or waits.
    MdlMain::SoundOn = false;
    rt.fakes.sound.commands.clear();
    const auto start = rt.fakes.clock.elapsed();
    MdlMain::PlaySound("open", "None");
    MdlMain::StopSound("open", "None");
    EXPECT_TRUE(rt.fakes.sound.commands.empty());
    EXPECT_EQ(rt.fakes.clock.elapsed(), start) << "no wait either";
}

TEST(WaitMs, WaitsAcrossTheTickWrapAndLetsTimersRunMeanwhile) {
    Runtime rt;
    // The tick starts 100 ms before the 32-bit wrap. WaitMs(300) still waits 300 ms across it, and
    // the 50 ms timer fires 6 times meanwhile. A negative wait returns at once.
    rt.fakes.clock.setTick(0xFFFFFFFFu - 100);
    int ticks = 0;
    platform::Timer timer(50, true, "0");
    timer.onTimer([&] { ++ticks; });
    const auto start = rt.fakes.clock.elapsed();
    MdlMain::WaitMs(300);
    EXPECT_EQ(rt.fakes.clock.elapsed() - start, 300u);
    EXPECT_EQ(ticks, 6);
    MdlMain::WaitMs(-1);
    EXPECT_EQ(rt.fakes.clock.elapsed() - start, 300u);
}

TEST(FindWindowByTitle, FirstShownTopLevelWindowWhoseTitleMatches) {
    Runtime rt;
    const QString longTitle = QString(127, 'a') + "Shell_TrayWnd";
    auto window = [](platform::WindowId id, QString title, bool visible = true, platform::WindowId parent = 0) {
        platform::DesktopWindow w;
        w.id = id;
        w.title = std::move(title);
        w.visible = visible;
        w.parent = parent;
        return w;
    };
    // Window 1 is hidden and window 2 has a parent, so neither is ever found, even by an exact
    // title. Window 4 is passed over by the Shell_TrayWnd patterns, yet it is the first match for
    // "*". Case-insensitive, the lower-case window 5 comes before window 6. "*Updater" finds
    // nothing because the title goes on past that word. 0 means no window.
    rt.fakes.desktop.windows = {window(1, "Shell_TrayWnd", false), window(2, "Shell_TrayWnd", true, 9),
                                window(3, ""),                      window(4, longTitle),
                                window(5, "my shell_traywnd here"), window(6, "Shell_TrayWnd"),
                                window(7, "Mallowkin Updater 2")};
    struct Case {
        const char* pattern;
        bool caseSensitive;
        platform::WindowId found;
    } cases[] = {
        {"*Shell_TrayWnd*", false, 5}, {"*Shell_TrayWnd*", true, 6},   {"Shell_TrayWnd", true, 6},
        {"*mallowkin updater*", false, 7}, {"*Updater", true, 0},       {"*", true, 4},
        {"*Nothing*", false, 0},       {"my*here", true, 5},           {"**here", true, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindWindowByTitle(c.pattern, c.caseSensitive), c.found) << c.pattern << " " << c.caseSensitive;
}

TEST(FindWindowByTitle, StarMatchesAnyRunAndEverythingElseItself) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {{"abc", "abc", true}, {"abc", "a*c", true}, {"ac", "a*c", true},   {"abc", "*", true},
                 {"", "*", true},      {"abc", "ab", false}, {"abc", "*b", false},  {"a?c", "a?c", true},
                 {"abc", "a?c", false}, {"aXbXc", "*b*c", true}, {"abcb", "*b", true}, {"x", "", false}};
    // Only * is a wildcard, matching any run including none. "?" matches only itself, so "a?c"
    // does not match "abc". An empty pattern fails on "x", while "*" matches empty text. "*b"
    // matches "abcb" because the run may end at the last b.
    for (const auto& c : cases)
        EXPECT_EQ(matchesPattern(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}
