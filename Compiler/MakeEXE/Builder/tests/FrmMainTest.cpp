#include "frmMain.h"
#include "FrmAbout.h"

#include "platform/fake/FakePlatform.h"
#include "platform/tests/TempFolder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

using builder::StatusIcon;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// One application for every test; listing the tests needs no display either.
QApplication& application() {
    static int argc = 1;
    static char arg0[] = "builder_window_tests";
    static char* argv[] = {arg0, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down among the other static objects at exit crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
const QApplication& app = application();

class FrmMainTest : public ::testing::Test {
protected:
    platform::fake::FakePlatform fakes;
    TempFolder dir;
    frmMain window;

    QTreeWidget* tree() { return window.findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }
    QLabel* label1() { return window.findChild<QLabel*>(QStringLiteral("Label1")); }
    QLabel* preview() { return window.findChild<QLabel*>(QStringLiteral("Picture2")); }
    QString text1() { return window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(); }
    bool previewShown() { return !preview()->pixmap().isNull(); }

    void select(int index) {
        tree()->setCurrentItem(window.item(index));
        window.item(index)->setSelected(true);
    }
    void click(const char* button) {
        QTest::mouseClick(window.findChild<QWidget*>(QLatin1String(button)), Qt::LeftButton);
    }
    void assign(int index, const std::string& path) {
        select(index);
        fakes.dialogs.chooseFile(QString::fromStdString(path));
        click("Browse");
    }
    std::string gif(const std::string& name) {
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Qt writes no GIF; the reader goes by content, as it would for a misnamed file.
        image.save(QString::fromStdString(dir.file(name)), "PNG");
        return dir.file(name);
    }
    // Every leaf gets a file; the categories stay empty, as the window leaves them.
    void assignEveryLeaf() {
        const std::string picture = gif("frame.gif");
        for (int i = 1; i <= window.tree().count(); ++i)
            if (!window.tree().hasChildren(i))
                assign(i, picture);
    }
    const platform::fake::FakeDialogs::Shown& lastShown() { return fakes.dialogs.shown.back(); }
};

TEST_F(FrmMainTest, TheTreeShowsTheSlotsInTheirDisplayOrder) {
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
    int items = 0;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        ++items;
    EXPECT_EQ(items, 72);
    EXPECT_EQ(window.item(50)->text(0), "-3");
    EXPECT_EQ(window.item(56)->text(0), "3");
    EXPECT_EQ(window.item(21)->text(0), "Blink");
    EXPECT_EQ(window.tree().node(21).key, "STBlink");
    const QTreeWidgetItem* sounds = tree()->topLevelItem(0);
    EXPECT_EQ(sounds->child(0)->text(0), "Events");
    EXPECT_EQ(sounds->child(0)->childCount(), 8);
    EXPECT_EQ(sounds->child(2)->text(0), "Window");
    const QTreeWidgetItem* standing = window.item(20);
    EXPECT_EQ(standing->child(0), window.item(21));
    EXPECT_EQ(standing->child(1), window.item(22));
    EXPECT_TRUE(label1()->isHidden());
    EXPECT_EQ(window.panelText(), "Done");
}

TEST_F(FrmMainTest, ANodeClickShowsWhatTheSlotHolds) {
    assign(30, gif("blink2.gif"));
    dir.write("sound.wav", "RIFF....WAVE");
    assign(12, dir.file("sound.wav"));
    assign(13, dir.file("deleted.gif"));
    struct Case {
        int index;
        const char* label; // nullptr: hidden
        bool picture;
        std::string path;
    };
    const Case cases[] = {
        {30, nullptr, true, dir.file("blink2.gif")},
        {1, "No type selected", false, dir.file("blink2.gif")},  // Sounds; the path box is left as it was
        {3, "No type selected", false, dir.file("blink2.gif")},  // Events
        {21, "No type selected", false, dir.file("blink2.gif")}, // Blink (STBlink)
        {72, "No picture available", false, ""},                 // a leaf without a file
        {12, "No picture available", false, dir.file("sound.wav")},
        {13, "No picture available", false, dir.file("deleted.gif")},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(window.item(c.index)).center());
        window.NodeClick(c.index); // also for items inside collapsed branches
        EXPECT_EQ(label1()->isHidden(), c.label == nullptr) << c.index;
        if (c.label) {
            EXPECT_EQ(label1()->text(), c.label) << c.index;
        }
        EXPECT_EQ(previewShown(), c.picture) << c.index;
        EXPECT_EQ(text1().toStdString(), c.path) << c.index;
    }
}

TEST_F(FrmMainTest, BrowseNeedsASelectedNodeWithAParent) {
    for (int index : {0, 1, 2}) {
        if (index)
            select(index);
        click("Browse");
        ASSERT_EQ(fakes.dialogs.shown.size(), 1u) << index;
        EXPECT_EQ(lastShown().kind, "message");
        EXPECT_EQ(lastShown().text, "Please select the image type fist.");
        EXPECT_EQ(lastShown().title, "No image type selected");
        EXPECT_EQ(lastShown().icon, MessageIcon::Critical);
        fakes.dialogs.shown.clear();
    }
    EXPECT_EQ(window.tree().tags(), std::vector<std::string>(72));

    assign(3, "/buddies/events.wav");
    EXPECT_EQ(lastShown().kind, "open");
    EXPECT_EQ(lastShown().title, "Find image");
    EXPECT_EQ(lastShown().text, "Image files (Gif) |*.gif");
    EXPECT_EQ(window.tree().node(3).tag, "/buddies/events.wav");
    EXPECT_EQ(text1(), "/buddies/events.wav");

    select(12);
    fakes.dialogs.chooseFile(std::nullopt);
    click("Browse");
    EXPECT_EQ(window.tree().node(12).tag, "");
    EXPECT_EQ(text1(), ""); // as the click on the empty slot left it
}

TEST_F(FrmMainTest, NewAsksFirstAndThenEmptiesEverySlot) {
    assign(30, gif("blink2.gif"));
    window.NodeClick(30);
    ASSERT_TRUE(previewShown());

    fakes.dialogs.answer(MessageAnswer::No);
    click("New");
    EXPECT_EQ(lastShown().text,
              "Are you sure you want to create a new buddy? Your unsaved changes will be lost.");
    EXPECT_EQ(lastShown().title, "New?");
    EXPECT_EQ(lastShown().buttons, MessageButtons::YesNo);
    EXPECT_EQ(window.tree().node(30).tag, dir.file("blink2.gif"));
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(window.panelText(), "Done");

    fakes.dialogs.answer(MessageAnswer::Yes);
    click("New");
    EXPECT_EQ(window.tree().tags(), std::vector<std::string>(72));
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(text1(), "");
    EXPECT_EQ(window.panelText(), "New buddy made");
    EXPECT_EQ(window.panelIcon(), StatusIcon::NewBuddy);
}

TEST_F(FrmMainTest, SaveAndOpenGoThroughTheirDialogs) {
    assign(40, "/buddies/sit.gif");
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("b.MKu")));
    click("Save");
    EXPECT_EQ(lastShown().kind, "save");
    EXPECT_EQ(lastShown().title, "Find image");
    EXPECT_EQ(lastShown().text, "Un compiled buddies (MKu) |*.MKu");
    EXPECT_EQ(window.panelText(), "File save successfully");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Saved);

    fakes.dialogs.answer(MessageAnswer::Yes);
    click("New");
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("b.MKu")));
    click("Open");
    EXPECT_EQ(lastShown().kind, "open");
    EXPECT_EQ(lastShown().text, "Un compiled buddies (MKu) |*.MKu | Compiled buddies (MKc) |*.MKc");
    EXPECT_EQ(window.tree().node(40).tag, "/buddies/sit.gif");
    EXPECT_EQ(window.panelText(), "File loaded successfully");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Loaded);

    // Cancelled dialogs change and write nothing.
    const std::string saved = dir.read("b.MKu");
    assign(41, "/buddies/other.gif");
    fakes.dialogs.chooseFile(std::nullopt);
    click("Save");
    fakes.dialogs.chooseFile(std::nullopt);
    click("Open");
    EXPECT_EQ(dir.read("b.MKu"), saved);
    EXPECT_EQ(window.tree().node(41).tag, "/buddies/other.gif");
    EXPECT_EQ(window.panelText(), "File loaded successfully");

    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("nowhere/b.MKu")));
    click("Save");
    EXPECT_EQ(window.panelText().toStdString(), "Failed to write file: " + dir.file("nowhere/b.MKu"));
    EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);
}

TEST_F(FrmMainTest, CompileStopsAtEachFailedTestBeforeAnyDialog) {
    click("Compile");
    EXPECT_EQ(window.panelText(), "Failed image test: 1 or more images are not defined");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);
    EXPECT_TRUE(fakes.dialogs.shown.empty());

    assignEveryLeaf();
    assign(60, dir.file("deleted.gif"));
    fakes.dialogs.shown.clear();
    click("Compile");
    EXPECT_EQ(window.panelText(), "Failed image test: 1 or more images are missing/moved/deleted");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

TEST_F(FrmMainTest, CompileWritesTheModuleAndSaysSo) {
    assignEveryLeaf();
    fakes.dialogs.shown.clear();

    // Cancelled: the panel goes back to what it said, nothing is written.
    fakes.dialogs.chooseFile(std::nullopt);
    click("Compile");
    EXPECT_EQ(lastShown().kind, "save");
    EXPECT_EQ(lastShown().title, "Save EXE");
    EXPECT_EQ(lastShown().text, "EXE Files (*.exe)|*.exe");
    EXPECT_EQ(window.panelText(), "Done");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // Events run between files: count them through a zero-time timer.
    int passes = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++passes; });
    counter.start(0);
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("buddy.exe")));
    click("Compile");
    counter.stop();
    EXPECT_GE(passes, 72);
    EXPECT_EQ(window.panelText(), "Done");
    EXPECT_EQ(window.panelIcon(), StatusIcon::None);
    EXPECT_EQ(lastShown().text, "EXE created!");
    EXPECT_EQ(lastShown().icon, MessageIcon::Information);
    const std::string module = dir.read("buddy.exe");
    EXPECT_EQ(module.substr(0, 35), std::string("Mallowkin Buddy File\r\n\0\0\x08\x00\x07\x00[Start]", 35));
    const auto frame = std::filesystem::file_size(dir.file("frame.gif"));
    EXPECT_EQ(module.size(), 35 + 72 * 5 + 56 * frame);

    // A tag that passes the existence test only through its wildcard cannot be opened: the
    // run stops, names it, and leaves no module behind.
    dir.write("frame1.gif", "x");
    assign(71, dir.file("fram?1.gif"));
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("buddy.exe")));
    click("Compile");
    EXPECT_EQ(window.panelText().toStdString(), "Failed to read file: " + dir.file("fram?1.gif"));
    EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir.file("buddy.exe")));
}

TEST_F(FrmMainTest, StatusBarFollowsTheLockKeysAndTheInsertKey) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto panel = [&](const char* text) {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text() == QLatin1String(text))
                return l;
        return static_cast<QLabel*>(nullptr);
    };
    EXPECT_FALSE(panel("CAPS")->isEnabled());
    EXPECT_FALSE(panel("NUM")->isEnabled());
    EXPECT_FALSE(panel("INS")->isEnabled());

    fakes.keyboard.caps = true;
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    EXPECT_TRUE(panel("CAPS")->isEnabled());
    EXPECT_FALSE(panel("NUM")->isEnabled());
    fakes.keyboard.num = true;
    QTest::keyClick(window.windowHandle(), Qt::Key_NumLock);
    EXPECT_TRUE(panel("NUM")->isEnabled());

    QTest::keyClick(window.windowHandle(), Qt::Key_Insert);
    EXPECT_TRUE(panel("INS")->isEnabled());
    QTest::keyClick(window.windowHandle(), Qt::Key_Insert);
    EXPECT_FALSE(panel("INS")->isEnabled());
}

TEST_F(FrmMainTest, AboutIsModalOwnedAndShowsTheVersion) {
    window.show();
    QString caption, title;
    bool modal = false;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<FrmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        modal = about->isModal();
        owner = about->parentWidget();
        title = about->windowTitle();
        auto* label = about->findChild<QLabel*>(QStringLiteral("Label1"));
        caption = label->text();
        EXPECT_TRUE(label->font().bold());
        // The links lead nowhere: clicking one leaves the window open.
        QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
        EXPECT_TRUE(about->isVisible());
        QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    });
    click("About");
    EXPECT_EQ(caption, "Mallowkin buddy maker. V1.0");
    EXPECT_EQ(title, "About");
    EXPECT_TRUE(modal);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
