#include "WindowsTestSupport.h"

#include "chameleonButton.h"

#include <QListWidget>
#include <QTest>

using namespace mallowkin;

namespace {
QStringList listed(const FrmSelect* f) {
    QStringList names;
    for (int i = 0; i < f->File1->count(); ++i)
        names << f->File1->item(i)->text();
    return names;
}
} // namespace

TEST(FrmSelect, ListsTheBuddyModulesWithNothingSelected) {
    Windows rt;
    for (const char* name : {"zephyr.exe", "Bramblewick.exe", "Quill.EXE", ".hidden.exe", "Settings.ini"})
        rt.dir.write(std::string("Buddies/") + name, "x");
    std::filesystem::create_directories(rt.path("Buddies/folder.exe"));
    FrmMenu::load()->menugames_Click();
    FrmSelect* f = FrmSelect::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Select a buddy");
    EXPECT_EQ(f->size(), QSize(364, 216));
    EXPECT_EQ(listed(f), (QStringList{"Bramblewick.exe", "Quill.EXE", "Ravenelle.exe", "zephyr.exe"}));
    EXPECT_EQ(f->selectedName(), "");
    EXPECT_EQ(f->Label1->text(),
              "To change buddies, follow these three steps:\r\n1. Select a new buddy\r\n2. Press \"Apply\"");
}

TEST(FrmSelect, ApplyWithoutASelectionAsksForOneAndStoresNothing) {
    Windows rt;
    FrmSelect* f = FrmSelect::load();
    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);
    EXPECT_EQ(rt.messages(), std::vector<QString>{"Please select a buddy before pressing apply"});
    EXPECT_EQ(rt.fakes.dialogs.shown[0].title, "Mallowkin");
    EXPECT_TRUE(FrmSelect::loaded());
    EXPECT_EQ(rt.setting("File", "EXEname"), "<absent>");
}

TEST(FrmSelect, ApplyStoresTheChoiceClosesTheWindowsAndStartsOverWithIt) {
    Windows rt;
    ASSERT_FALSE(rt.startup());
    rt.writeModule("Bramblewick.exe");
    FrmMenu* menu = FrmMenu::load();
    menu->mnuop_Click();
    FrmChat::load();
    menu->menugames_Click();
    FrmSelect* f = FrmSelect::instance();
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

TEST(FrmSelect, CancelAndTheCloseSpotStoreNothing) {
    for (int way = 0; way < 2; ++way) {
        Windows rt;
        FrmSelect* f = FrmSelect::load();
        f->File1->setCurrentRow(0);
        QTest::mouseClick(way == 0 ? static_cast<QWidget*>(f->chameleonButton2) : f->closeSpot,
                          Qt::LeftButton);
        EXPECT_FALSE(FrmSelect::loaded());
        EXPECT_EQ(rt.setting("File", "EXEname"), "<absent>");
        EXPECT_TRUE(rt.fakes.dialogs.shown.empty());
    }
}

TEST(FrmSelect, WithoutABuddiesFolderItSaysSoAndStaysClosed) {
    Windows rt;
    std::filesystem::remove_all(rt.buddies());
    FrmMenu::load()->menugames_Click();
    EXPECT_FALSE(FrmSelect::loaded());
    EXPECT_EQ(rt.messages(),
              std::vector<QString>{
                  "An error has occured, please make sure that you have a folder called \"Buddies\" in " +
                  QString::fromStdString(rt.dir.path().string())});
    EXPECT_EQ(rt.fakes.dialogs.shown[0].title, "Mallowkin");
}
