// SPDX-License-Identifier: GPL-3.0-or-later
#include "BehaviourSupport.h"

#include "FrmAbout.h"
#include "FrmMenu.h"
#include "FrmSettings.h"

using namespace mallowkin;

namespace {

// Tests the window-title scan and the random title reactions of a still buddy, feeding both
// through rt.fakes.desktop. window builds a shown, unowned, parentless task-list entry, which each
// case then alters, and listed reads back the titles List1 holds, in order. The second test also
// scripts the draws of rt.fakes.random.
platform::DesktopWindow window(platform::WindowId id, QString title) {
    platform::DesktopWindow w;
    w.id = id;
    w.title = std::move(title);
    w.visible = true;
    w.appWindow = true;
    return w;
}

QStringList listed(const TitleList& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i).title;
    return out;
}

} // namespace

TEST(TitleScan, ListsOnlyShownUnownedOrAppWindowsWithATitleAndNotTheBuddyAboutOrMenu) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    const auto id = [](QWidget* w) { return static_cast<platform::WindowId>(w->winId()); };
    // 254 characters followed by an emoji stored as a surrogate pair, so a cut at 255 would split
    // the pair.
    const QString longTitle = QString(254, 'x') + QString::fromUtf8("\xF0\x9F\x99\x82") + "tail";

    auto owned = window(0x500002, "owned dialog");
    owned.owner = 0x500001;
    owned.appWindow = false;
    auto ownedApp = window(0x500003, "owned but in the task list");
    ownedApp.owner = 0x500001;
    auto tool = window(0x500004, "tool palette");
    tool.toolWindow = true;
    tool.appWindow = false;
    auto ownedTool = window(0x500005, "owned tool asking for the task list");
    ownedTool.owner = 0x500001;
    ownedTool.toolWindow = true;
    auto hidden = window(0x500006, "hidden");
    hidden.visible = false;
    auto child = window(0x500007, "child");
    child.parent = 0x500001;

    // Kept: the unowned editor, both owned entries still flagged appWindow, the 300-character
    // title cut to 255, the long title cut to 254, and the settings form. Dropped: the owned
    // non-app window, the unowned tool window, the hidden and child windows, the untitled one, the
    // buddy, About and Menu.
    rt.fakes.desktop.windows = {window(0x500001, "Editor - Notes"),
                                owned,
                                ownedApp,
                                tool,
                                ownedTool,
                                hidden,
                                child,
                                window(0x500008, ""),
                                window(0x500009, QString(300, 'a')),
                                window(0x50000a, longTitle),
                                window(id(&frm), "Mallowkin"),
                                window(id(FrmAbout::load()), "About"),
                                window(id(FrmMenu::load()), "Menu"),
                                window(id(FrmSettings::load()), "Options")};

    EXPECT_EQ(MdlMain::ListTopLevelWindows(frm.List1), 6);
    EXPECT_EQ(listed(frm.List1), (QStringList{"Editor - Notes", "owned but in the task list",
                                              "owned tool asking for the task list", QString(255, 'a'),
                                              QString(254, 'x'), "Options"}))
        << "255 characters at most, and never half a character pair";
    // Each item keeps its window id next to its title, in desktop order.
    EXPECT_EQ(frm.List1.item(0).window, 0x500001u);
    EXPECT_EQ(frm.List1.item(5).window, id(FrmSettings::load()));

    // The list is emptied before each scan.
    rt.fakes.desktop.windows.resize(1);
    EXPECT_EQ(MdlMain::ListTopLevelWindows(frm.List1), 1);
    // Unloads the forms that were loaded only to get their ids.
    FrmAbout::unload();
    FrmMenu::unload();
    FrmSettings::unload();
}

TEST(TitleScan, EachWindowAndWordItHoldsDrawsItsOwnOneInThirtyChance) {
    Runtime rt;
    FrmMain& frm = stillBuddy(rt);
    const std::string ani = rt.path("Buddies/Sounds/ani.wav");
    rt.fakes.desktop.windows = {window(0x600001, "My Notes - Terminal"),
                                window(0x600002, "notes and terminal"), window(0x600003, "Clock")};
    // One draw is taken for each window-word pair whose title holds the word. The cases make only
    // draws from 2/30 up to just under 3/30 sound: 0.07 and 0.1 - 1e-9 sound, but 0.0, just under
    // 1/30, and 0.1 do not. With an empty word, the first title gives three pairs and the other
    // two give one each, five in all.
    struct Case {
        QStringList words;
        std::initializer_list<double> draws; // in the order of the pairs
        int draws_taken;
        int sounds;
    } cases[] = {
        // Case matters: only the first title holds "Notes" and "Term".
        {{"Notes", "Term"}, {0.07, 0.0}, 2, 1},
        {{"Notes", "Term"}, {0.0, 0.1 - 1e-9}, 2, 1},
        {{"Notes", "Term"}, {0.1, 1.0 / 30 - 1e-9}, 2, 0},
        // An empty word is in every title: one more draw for each window.
        {{"Notes", "", "Term"}, {0.07, 0.07, 0.07, 0.07, 0.07}, 5, 5},
        {{}, {}, 0, 0},
        {{"Calendar"}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join('|').toStdString());
        // The timer matches titles against BuddyWords, which is set anew for each case.
        MdlMain::BuddyWords = c.words;
        rt.fakes.random.script(c.draws);
        rt.fakes.random.script({0.5}); // one spare, so that an extra draw shows
        const int reseeds = rt.fakes.random.reseeds();
        const int before = rt.fakes.sound.starts[ani];
        frm.Tmr_Rnd_Timer();
        // Only the spare is left, so the timer took exactly the scripted draws.
        EXPECT_EQ(rt.fakes.random.left(), 1u) << "draws taken: " << c.draws_taken;
        EXPECT_EQ(rt.fakes.sound.starts[ani] - before, c.sounds);
        // Each tick reseeds exactly once, even when no words match.
        EXPECT_EQ(rt.fakes.random.reseeds(), reseeds + 1);
        // Every tick rebuilds the list from all three desktop windows.
        EXPECT_EQ(frm.List1.count(), 3);
        // Takes the spare, so the next case starts with an empty script.
        rt.fakes.random.next();
    }
    // One tray tooltip update per tick, six in all.
    EXPECT_EQ(rt.fakes.tray.calls, std::vector<QString>(std::size(cases), "modify"))
        << "the tooltip refreshed";
}
