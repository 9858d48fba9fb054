// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsTestSupport.h"

#include "chameleonButton.h"

#include "Compiler/MakeEXE/Extractor/tests/ModuleFixture.h"

#include <QListWidget>
#include <QTest>

using namespace mallowkin;

namespace {
// Collects the texts of File1 in row order, so a test can compare the whole list at once or turn a
// module name into the row index it must select.
QStringList listed(const FrmSelect* f) {
    QStringList names;
    for (int i = 0; i < f->File1->count(); ++i)
        names << f->File1->item(i)->text();
    return names;
}
} // namespace

TEST(FrmSelect, ListsTheBuddyModulesWithNothingSelected) {
    Windows rt;
    // Only the four files ending in .exe in any letter case should be listed. The hidden
    // .hidden.exe, the .ini file and the directory named folder.exe should all be left out.
    for (const char* name : {"zephyr.exe", "Bramblewick.exe", "Quill.EXE", ".hidden.exe", "Settings.ini"})
        rt.dir.write(std::string("Buddies/") + name, "x");
    std::filesystem::create_directories(rt.path("Buddies/folder.exe"));
    // The select window is reached the way a user reaches it, through the menu entry, rather than
    // by loading it directly.
    FrmMenu::load()->menugames_Click();
    FrmSelect* f = FrmSelect::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Select a buddy");
    EXPECT_EQ(f->size(), QSize(364, 216));
    // The expected order ignores letter case: Bramblewick, Quill, Ravenelle, zephyr. Ravenelle.exe
    // is not written by this test, so it arrives with the runtime's Buddies folder.
    EXPECT_EQ(listed(f), (QStringList{"Bramblewick.exe", "Quill.EXE", "Ravenelle.exe", "zephyr.exe"}));
    // An empty name means no row is current yet, which is what makes Apply ask for a choice in the
    // next test.
    EXPECT_EQ(f->selectedName(), "");
    EXPECT_EQ(f->Label1->text(),
              "To change buddies, follow these three steps:\r\n1. Select a new buddy\r\n2. Press \"Apply\"");
}

TEST(FrmSelect, ApplyWithoutASelectionAsksForOneAndStoresNothing) {
    Windows rt;
    FrmSelect* f = FrmSelect::load();
    // chameleonButton1 is Apply; with no row current it must only show the prompt.
    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);
    EXPECT_EQ(rt.messages(), std::vector<QString>{"Please select a buddy before pressing apply"});
    EXPECT_EQ(rt.fakes.dialogs.shown[0].title, "Mallowkin");
    // The window stays loaded after the prompt, so the user can still pick a buddy.
    EXPECT_TRUE(FrmSelect::loaded());
    // "<absent>" is what the helper reports for a key that was never written, so nothing reached
    // the store.
    EXPECT_EQ(rt.setting("File", "EXEname"), "<absent>");
}

TEST(FrmSelect, ApplyStoresTheChoiceClosesTheWindowsAndStartsOverWithIt) {
    Windows rt;
    // A false result from startup means the start went on, so a first module is already running
    // before the switch.
    ASSERT_FALSE(rt.startup());
    rt.writeModule("Bramblewick.exe");
    // Opening the menu, the window behind mnuop_Click and the chat window first lets the test
    // check which windows the restart closes and which one survives.
    FrmMenu* menu = FrmMenu::load();
    menu->mnuop_Click();
    FrmChat::load();
    menu->menugames_Click();
    FrmSelect* f = FrmSelect::instance();
    // Row 0 is Bramblewick.exe, the only module this test writes besides those the runtime
    // supplies.
    f->File1->setCurrentRow(0);
    ASSERT_EQ(f->selectedName(), "Bramblewick.exe");

    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);
    EXPECT_EQ(rt.setting("File", "EXEname"), "Bramblewick.exe");
    EXPECT_EQ(rt.messages(), std::vector<QString>{"New buddy applied, Mallowkin will now restart"});
    for (bool loaded : {FrmSelect::loaded(), FrmSettings::loaded(), FrmMenu::loaded(), FrmAbout::loaded()})
        EXPECT_FALSE(loaded);
    EXPECT_TRUE(FrmChat::loaded()) << "the chat window stays";
    // Startup ran again: the new module was started to unpack itself.
    ASSERT_EQ(rt.fakes.process.started.size(), 2u);
    EXPECT_EQ(rt.fakes.process.started[1].program, rt.path("Buddies/Bramblewick.exe"));
    EXPECT_EQ(rt.fakes.process.started[1].arguments, std::vector<std::string>{"-Extract"});
    EXPECT_EQ(MdlMain::BuddyExeName, "Bramblewick.exe");
    EXPECT_TRUE(MdlMain::frmMain().isVisible());
}

// Each case breaks Broken.exe at a different stage: it cannot start at all, it exits with status 1
// and an error text, or it unpacks pictures that do not decode. Each time the previous buddy must
// be restored.
TEST(FrmSelect, ABuddyThatCannotStartIsNamedAndThePreviousOneRunsAgainAndStaysStored) {
    using Start = std::function<std::optional<platform::ProcessExit>(Runtime&)>;
    struct Case {
        const char* what;
        Start broken; // what starting Broken.exe does
        std::string cause;
    } cases[] = {
        {"a text file",
         [](Runtime&) -> std::optional<platform::ProcessExit> {
             // Starting a file that is no module fails the start itself, before any exit status
             // exists.
             throw platform::VbError::standard(platform::vberr::PermissionDenied);
         },
         "The buddy module Broken.exe cannot run: it is no module made by Builder, and starting it as a "
         "program "
         "failed (Permission denied)"},
        {"a truncated module",
         [](Runtime&) {
             // A non-zero exit carrying the extractor's text; the expected cause repeats that text
             // without its trailing newline.
             return std::optional<platform::ProcessExit>(platform::ProcessExit{
                 1, false, "Extractor: Broken.exe: the module holds only 3 of its 72 records\n"});
         },
         "The buddy module Broken.exe could not unpack its buddy (exit status 1): Extractor: Broken.exe: the "
         "module "
         "holds only 3 of its 72 records"},
        {"pictures that do not decode",
         [](Runtime& rt) {
             // Lets the unpacking succeed, then overwrites every unpacked image with a GIF header
             // followed by text. The failure therefore only appears once the pictures are loaded.
             testbuddy::writeBuddy(rt.buddies(), rt.description);
             for (const auto& entry :
                  std::filesystem::recursive_directory_iterator(rt.path("Buddies/Images"))) {
                 if (entry.is_regular_file())
                     std::ofstream(entry.path(), std::ios::binary | std::ios::trunc)
                         << "GIF89a, then nothing";
             }
             // A default ProcessExit stands for a normal exit, so the extraction step itself
             // reports no problem.
             return std::optional<platform::ProcessExit>(platform::ProcessExit{});
         },
         "Invalid picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Windows rt;
        rt.store("File", "EXEname", "Bramblewick.exe");
        rt.writeModule("Bramblewick.exe");
        rt.writeModule("Broken.exe");
        // Only starts of Broken.exe take the case's behaviour; every other start goes to the
        // previous handler. That handler is captured by value so the new lambda does not call
        // itself.
        rt.fakes.process.onStart = [&rt, &c, unpack = rt.fakes.process.onStart](const auto& started) {
            return started.program == rt.path("Buddies/Broken.exe") ? c.broken(rt) : unpack(started);
        };
        ASSERT_FALSE(rt.startup());
        // Time passes while the boxes are up; no timer may show the failed module's files meanwhile.
        bool animated = false;
        // Each dialog advances the clock by 10 s while it is up. Any timer that fires then and
        // animates would set `animated`, which must stay false while the broken module's files are
        // on disk.
        rt.fakes.dialogs.whileShown = [&](const auto&) {
            rt.fakes.clock.advance(10000);
            animated = animated || MdlMain::Animating;
        };
        FrmSelect* f = FrmSelect::load();
        // The row is looked up by name because Broken.exe's place depends on the sorted list.
        f->File1->setCurrentRow(static_cast<int>(listed(f).indexOf("Broken.exe")));
        ASSERT_EQ(f->selectedName(), "Broken.exe");
        QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);

        EXPECT_EQ(rt.messages(), (std::vector<QString>{"New buddy applied, Mallowkin will now restart",
                                                       "Broken.exe could not be started as a buddy:\r\n" +
                                                           QString::fromStdString(c.cause) +
                                                           "\r\n\r\nBramblewick.exe stays your buddy."}));
        EXPECT_EQ(rt.setting("File", "EXEname"), "Bramblewick.exe");
        std::vector<std::string> started;
        for (const auto& s : rt.fakes.process.started)
            started.push_back(std::filesystem::path(s.program).filename().string());
        // Three starts are expected: Bramblewick at startup, Broken at Apply, then Bramblewick
        // again to bring the previous buddy back.
        EXPECT_EQ(started, (std::vector<std::string>{"Bramblewick.exe", "Broken.exe", "Bramblewick.exe"}));
        EXPECT_EQ(rt.fakes.process.ended, -1) << "the program goes on";
        EXPECT_FALSE(rt.hasDebugLog());
        EXPECT_FALSE(animated);
        EXPECT_EQ(MdlMain::BuddyExeName, "Bramblewick.exe");
        FrmMain& frm = MdlMain::frmMain();
        EXPECT_TRUE(frm.isVisible());
        // The picture shown decodes, so the images on disk are the restored buddy's and not the
        // broken ones.
        EXPECT_FALSE(QImage(frm.picturePath()).isNull()) << "the previous buddy's pictures are back";
    }
}

TEST(FrmSelect, AModuleWithAPictureThatDoesNotDecodeIsRefusedBeforeAnythingChanges) {
    // Each bad picture from the fixture is tried in turn in the same slot.
    for (const auto& bad : fixture::undecodablePictures()) {
        SCOPED_TRACE(bad.what);
        Windows rt;
        rt.store("File", "EXEname", "Bramblewick.exe");
        rt.writeModule("Bramblewick.exe");
        // A module as Builder writes it, whole but for the picture of Blink 1.
        const int blink = extractor::slotOfAsset("Images/Normal/Blink/1.gif");
        // Every slot except that one gets sample data, so the picture is the only defect in the
        // module.
        fixture::writeModule(rt.path("Buddies/Broken.exe"),
                             [&](int i) { return i == blink ? bad.bytes : fixture::sampleFile(i); });
        ASSERT_FALSE(rt.startup());
        const QString shownBefore = MdlMain::frmMain().picturePath();
        FrmSelect* f = FrmSelect::load();
        f->File1->setCurrentRow(static_cast<int>(listed(f).indexOf("Broken.exe")));
        ASSERT_EQ(f->selectedName(), "Broken.exe");
        QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);

        // Said at once, naming the slot and the file; no "New buddy applied" before it.
        const std::vector<QString> messages = rt.messages();
        // A single message means the module was refused before "New buddy applied" could be shown.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith(
            "Broken.exe could not be started as a buddy:\r\nThe buddy module Broken.exe cannot become your "
            "buddy: record 29 (Images/Standing/Blink/1), the picture Images/Normal/Blink/1.gif, "))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith("\r\n\r\nBramblewick.exe stays your buddy."))
            << messages[0].toStdString();
        // Nothing changed: the stored choice, the running buddy, the window to pick another.
        EXPECT_EQ(rt.setting("File", "EXEname"), "Bramblewick.exe");
        // Only startup's own start is recorded, so the picture was checked without running
        // Broken.exe.
        ASSERT_EQ(rt.fakes.process.started.size(), 1u) << "the broken module was never started";
        EXPECT_EQ(MdlMain::BuddyExeName, "Bramblewick.exe");
        EXPECT_TRUE(MdlMain::frmMain().isVisible());
        // The shown picture is unchanged because no unpacking ever replaced it.
        EXPECT_EQ(MdlMain::frmMain().picturePath(), shownBefore);
        EXPECT_TRUE(FrmSelect::loaded());
    }
}

TEST(FrmSelect, CancelAndTheCloseSpotStoreNothing) {
    // Pass 0 uses chameleonButton2, the Cancel button; pass 1 uses the close spot.
    for (int way = 0; way < 2; ++way) {
        Windows rt;
        FrmSelect* f = FrmSelect::load();
        f->File1->setCurrentRow(0);
        // The cast gives both branches of the conditional the common type QWidget*.
        QTest::mouseClick(way == 0 ? static_cast<QWidget*>(f->chameleonButton2) : f->closeSpot,
                          Qt::LeftButton);
        EXPECT_FALSE(FrmSelect::loaded());
        EXPECT_EQ(rt.setting("File", "EXEname"), "<absent>");
        // No dialog is shown, so closing never asks for confirmation.
        EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
    }
}

TEST(FrmSelect, WithoutABuddiesFolderItSaysSoAndStaysClosed) {
    Windows rt;
    // With the Buddies folder gone, opening the select window must fail before the window loads.
    std::filesystem::remove_all(rt.buddies());
    FrmMenu::load()->menugames_Click();
    EXPECT_FALSE(FrmSelect::loaded());
    // The message names the program's folder, taken from rt.dir, as the place where Buddies is
    // expected.
    EXPECT_EQ(rt.messages(),
              std::vector<QString>{
                  "An error has occured, please make sure that you have a folder called \"Buddies\" in " +
                  QString::fromStdString(rt.dir.path().string())});
    EXPECT_EQ(rt.fakes.dialogs.shown[0].title, "Mallowkin");
}
