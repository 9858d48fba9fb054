// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

using namespace mallowkin;

TEST(FrmMenu, ShowsItsEntriesWithTwoSeparatorsInARow) {
    Windows rt;
    FrmMenu* menu = FrmMenu::load();
    EXPECT_EQ(menu->MnuMain->title(), "Menu");
    QStringList seen;
    for (QAction* action : menu->MnuMain->actions()) {
        if (action->isVisible())
            seen << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // The hidden chat entry is skipped, and the two separators around it are both listed because
    // they are not collapsible.
    EXPECT_EQ(seen, (QStringList{"Change Buddy", "Options", "-", "-", "Check for updates", "About", "-", "Close"}));
    EXPECT_FALSE(menu->mnucwb->isVisible());
    EXPECT_FALSE(menu->mnucwb->isEnabled()) << "the chat can never be chosen";
    EXPECT_FALSE(menu->MnuMain->separatorsCollapsible());
    EXPECT_FALSE(menu->isVisible()) << "the menu window itself is never shown";
    EXPECT_EQ(menu->size(), QSize(127, 60));
}

TEST(FrmMenu, TheBuddysRightClickPopsTheMenuUpAndLoadsItsWindowFirst) {
    Windows rt;
    ASSERT_TRUE(MdlMain::showContextMenu);
    EXPECT_FALSE(FrmMenu::loaded());
    bool shown = false;
    // The popup runs its own event loop, so this zero-delay timer fires while the menu is showing.
    // It records that state and closes the menu so showContextMenu returns.
    QTimer::singleShot(0, [&] {
        shown = FrmMenu::load()->MnuMain->isVisible();
        FrmMenu::load()->MnuMain->close();
    });
    MdlMain::showContextMenu(QPoint(50, 60));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(FrmMenu::loaded());
    // The shutdown unloads it; a later popup loads it again.
    MdlMain::unloadFrmMenu();
    EXPECT_FALSE(FrmMenu::loaded());
}

TEST(FrmMenu, CheckForUpdatesStartsTheUpdaterWithTheVersionAsOneArgument) {
    Windows rt;
    // A folder with spaces stays one path: the argument list is never split by a shell.
    const std::string folder = rt.path("My Programs/Mallowkin dir");
    std::filesystem::create_directories(folder);
    // The program folder is redirected to a path with spaces. The updater must still be started
    // with that path as one program name.
    platform::overrideProgramFolder(folder);
    rt.dir.write("My Programs/Mallowkin dir/MallowkinUpdate.exe", "#!/bin/sh\n");
    // Clearing onStart leaves the fake process only recording the start.
    rt.fakes.process.onStart = nullptr;

    FrmMenu::load()->menucheck_Click();
    ASSERT_EQ(rt.fakes.process.started.size(), 1u);
    EXPECT_EQ(rt.fakes.process.started[0].program, folder + "/MallowkinUpdate.exe");
    // The single argument is "-" followed by major.minor, for example "-2.1" for version 2.1.
    const std::string version = "-" + std::to_string(MK_VERSION_MAJOR) + "." + std::to_string(MK_VERSION_MINOR);
    EXPECT_EQ(rt.fakes.process.started[0].arguments, std::vector<std::string>{version});
    EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
}

TEST(FrmMenu, AnUpdaterThatFailsToStartIsReportedAndTheBuddyRunsOn) {
    const struct {
        bool present; // a file that is no program is there
        const char* text;
        const char* title;
    } cases[] = {
        {false,
         "No updater was found: Mallowkin looked for the program {folder}/MallowkinUpdate.exe.\r\n"
         "Updates of an installed package come through the package manager.",
         "Check for updates"},
        {true, "There has been an error:\r\nError: Permission denied\r\n", "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Windows rt;
        ASSERT_FALSE(rt.startup());
        if (c.present)
            rt.dir.write("MallowkinUpdate.exe", "not a program");
        // The start hook throws PermissionDenied when the file exists and FileNotFound when it
        // does not. This covers both failure messages.
        rt.fakes.process.onStart =
            [](const platform::fake::FakeProcess::Started& s) -> std::optional<platform::ProcessExit> {
            throw platform::VbError::standard(std::filesystem::exists(s.program)
                                                  ? platform::vberr::PermissionDenied
                                                  : platform::vberr::FileNotFound);
        };
        FrmMenu::load()->menucheck_Click();
        ASSERT_EQ(rt.fakes.dialogs.shown.size(), 1u);
        const auto& box = rt.fakes.dialogs.shown[0];
        // {folder} stands for rt.dir.path(), the folder where the updater was looked for in this
        // test.
        EXPECT_EQ(box.text,
                  QString::fromLatin1(c.text).replace("{folder}", QString::fromStdString(rt.dir.path())));
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        // After the failure dialog the buddy stays visible and the fake process is not ended.
        EXPECT_TRUE(MdlMain::frmMain().isVisible());
        EXPECT_EQ(rt.fakes.process.ended, -1);
    }
}

TEST(FrmMenu, SystemDescriptionsOfFailures) {
    struct Case {
        int number;
        const char* fallback;
        const char* shown;
    } cases[] = {
        {53, "File not found", "No such file or directory"},
        {70, "Permission denied", "Permission denied"},
        {76, "Path not found", "Not a directory"},
        {57, "Exec format error", "Exec format error"}, // already the system's words
    };
    // systemDescription turns each error number into the system's own wording. Where the fallback
    // already matches the system's words, it comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(systemDescription(c.number, c.fallback), c.shown) << c.number;
}

TEST(FrmMenu, OptionsTwiceBringsTheOpenWindowForwardWithItsChangesKept) {
    Windows rt;
    FrmMenu* menu = FrmMenu::load();
    menu->mnuop_Click();
    FrmSettings* settings = FrmSettings::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    FrmSettings::setCheckValue(settings->Check3, 1); // not applied
    // This stored value would untick Check4 if the settings were loaded again, so Check4 still
    // being 1 below shows they were not.
    rt.store("Misc", "Flyin", "False");              // would untick Fly-in on a fresh load

    menu->mnuop_Click();
    EXPECT_EQ(FrmSettings::instance(), settings);
    EXPECT_EQ(FrmSettings::checkValue(settings->Check3), 1);
    EXPECT_EQ(FrmSettings::checkValue(settings->Check4), 1) << "the load step did not run again";
}

TEST(FrmMenu, CloseShutsDownAndDiscardsAnOpenSettingsWindowsChanges) {
    Windows rt;
    ASSERT_FALSE(rt.startup());
    FrmMenu* menu = FrmMenu::load();
    menu->mnuop_Click();
    FrmSettings::setCheckValue(FrmSettings::instance()->Check3, 1);
    FrmSettings::setCheckValue(FrmSettings::instance()->Check5, 0);
    // The fake end of the process throws EndedNow, which stops mnuclose_Click partway through.
    EXPECT_THROW(menu->mnuclose_Click(), platform::fake::EndedNow);
    EXPECT_FALSE(FrmSettings::loaded());
    EXPECT_FALSE(FrmMenu::loaded());
    // The stored Float and Sound values still read False and True, so the unapplied box changes
    // were dropped.
    EXPECT_EQ(rt.setting("Misc", "Float"), "False");
    EXPECT_EQ(rt.setting("Sound", "Use"), "True");
}

TEST(FrmMenu, TheHiddenChatCommandStillOpensTheChatOnce) {
    Windows rt;
    FrmMenu* menu = FrmMenu::load();
    // mnucwb_Click still works although its menu entry is hidden and disabled.
    menu->mnucwb_Click();
    FrmChat* chat = FrmChat::instance();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->isVisible());
    chat->Send();
    menu->mnucwb_Click();
    EXPECT_EQ(FrmChat::instance(), chat) << "one instance, brought forward";
    // The document holds nine blocks: the eight script lines plus the empty block after the last
    // line break.
    EXPECT_EQ(chat->chat->document()->blockCount(), 9) << "nothing reloaded: the eight lines stay";
}
