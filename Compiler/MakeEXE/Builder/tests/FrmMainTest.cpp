// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMain.h"
#include "BuddiesFolder.h"
#include "FrmAbout.h"
#include "WindowFixture.h"

#include <QTest>
#include <QTimer>

#include <filesystem>

using builder::StatusIcon;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// The iterator walks every node, categories included, so 72 counts all of them. Leaves show only
// their number within their set, and a node's key can differ from its text, as slot 21 shows.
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

// The cases run in order and depend on it: a category node leaves the path box as the case before
// it set it, which is why the first case sets it to blink2.gif.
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
    // A missing file (13) and a sound file (12) both show "No picture available", yet the path box
    // still shows their tags.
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
    // Index 0 selects nothing; 1 and 2 are selected but refused, like any node without a parent.
    // Each case must show exactly one message box.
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
    // None of the refused browses changed a tag.
    EXPECT_EQ(window.tree().tags(), std::vector<std::string>(72));

    assign(3, "/buddies/events.wav");
    EXPECT_EQ(lastShown().kind, "open");
    EXPECT_EQ(lastShown().title, "Find image");
    // The file filter follows the slot's kind: a sound filter for slot 3, a GIF filter for slot
    // 70.
    EXPECT_EQ(lastShown().text, "Sound files (Wav, Mp3) |*.wav;*.mp3"); // a sound slot
    EXPECT_EQ(window.tree().node(3).tag, "/buddies/events.wav");
    EXPECT_EQ(text1(), "/buddies/events.wav");
    assign(70, "/buddies/fly.gif");
    EXPECT_EQ(lastShown().text, "Image files (Gif) |*.gif");

    select(12);
    // A cancelled dialog leaves both the tag and the path box empty.
    fakes.dialogs.chooseFile(std::nullopt);
    click("Browse");
    EXPECT_EQ(window.tree().node(12).tag, "");
    EXPECT_EQ(text1(), ""); // as the click on the empty slot left it
}

TEST_F(FrmMainTest, NewEmptiesEverySlot) {
    assign(30, gif("blink2.gif"));
    // The assign above left unsaved changes, so the first New asks, and the answer Discard is
    // queued before the click.
    fakes.dialogs.answer(MessageAnswer::Discard);
    click("New");
    EXPECT_EQ(window.tree().tags(), std::vector<std::string>(72));
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(text1(), "");
    EXPECT_EQ(window.panelText(), "New buddy made");
    EXPECT_EQ(window.panelIcon(), StatusIcon::NewBuddy);
    // Nothing unsaved now: nothing to ask.
    fakes.dialogs.shown.clear();
    click("New");
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

// The table holds nine cases: three commands times three answers.
TEST_F(FrmMainTest, UnsavedChangesAreAskedAboutBeforeNewOpenAndClosing) {
    dir.write("other.MKu", "[Nodes]\n30=/other.gif\n");
    struct Case {
        const char* command;
        MessageAnswer answer;
        bool goesOn; // the command carries on
        bool saved;  // the project file was written first
    };
    const Case cases[] = {
        {"New", MessageAnswer::Save, true, true},       {"New", MessageAnswer::Discard, true, false},
        {"New", MessageAnswer::Cancel, false, false},   {"Open", MessageAnswer::Save, true, true},
        {"Open", MessageAnswer::Discard, true, false},  {"Open", MessageAnswer::Cancel, false, false},
        {"close", MessageAnswer::Save, true, true},     {"close", MessageAnswer::Discard, true, false},
        {"close", MessageAnswer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.command) + " " + std::to_string(int(c.answer));
        // A new window for each case starts unmodified, so no state leaks between cases.
        frmMain w;
        std::filesystem::remove(dir.file("mine.MKu"));
        fakes.dialogs.shown.clear();
        w.findChild<QTreeWidget*>(QStringLiteral("TreeView1"))->setCurrentItem(w.item(30));
        w.item(30)->setSelected(true);
        fakes.dialogs.chooseFile(QString::fromStdString(gif("blink2.gif")));
        w.BrowseClick();
        ASSERT_TRUE(w.modified()) << what;
        fakes.dialogs.answer(c.answer);
        if (c.answer == MessageAnswer::Save)
            fakes.dialogs.chooseFile(QString::fromStdString(dir.file("mine.MKu")));
        bool closed = false;
        if (std::string(c.command) == "New") {
            w.NewClick();
        } else if (std::string(c.command) == "Open") {
            // Only a command that goes on reaches the Open dialog, so a file is chosen only then.
            if (c.goesOn)
                fakes.dialogs.chooseFile(QString::fromStdString(dir.file("other.MKu")));
            w.OpenClick();
        } else {
            w.show();
            closed = w.close();
        }
        ASSERT_GE(fakes.dialogs.shown.size(), 2u) << what;
        // Entry 0 is the open dialog from the Browse call, so the unsaved-changes question is
        // entry 1.
        const auto& question = fakes.dialogs.shown[1];
        EXPECT_EQ(question.kind, "message") << what;
        EXPECT_EQ(question.buttons, MessageButtons::SaveDiscardCancel) << what;
        EXPECT_EQ(question.title, "Unsaved changes") << what;
        EXPECT_EQ(std::filesystem::exists(dir.file("mine.MKu")), c.saved) << what;
        if (c.saved) {
            // The tag is the absolute path dir/blink2.gif, but it is saved as blink2.gif, relative
            // to mine.MKu in the same folder. The "/other.gif" tag from other.MKu is kept
            // absolute.
            EXPECT_NE(dir.read("mine.MKu").find("30=blink2.gif"), std::string::npos) << what;
        }
        if (std::string(c.command) == "close") {
            EXPECT_EQ(closed, c.goesOn) << what;
        } else if (std::string(c.command) == "New") {
            EXPECT_EQ(w.tree().node(30).tag.empty(), c.goesOn) << what;
        } else {
            EXPECT_EQ(w.tree().node(30).tag, c.goesOn ? "/other.gif" : dir.file("blink2.gif")) << what;
        }
        if (std::string(c.command) != "close" || c.answer != MessageAnswer::Discard) {
            EXPECT_EQ(w.modified(), !c.goesOn) << what;
        }
    }
}

TEST_F(FrmMainTest, SaveAndOpenGoThroughTheirDialogs) {
    assign(40, dir.file("sit.gif"));
    // The name is given without an extension; Save writes b.MKu.
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("b")));
    click("Save");
    EXPECT_EQ(lastShown().kind, "save");
    EXPECT_EQ(lastShown().title, "Find image");
    EXPECT_EQ(lastShown().text, "Un compiled buddies (MKu) |*.MKu");
    EXPECT_EQ(lastShown().fileName, dir.path().c_str()); // the folder Browse used last
    EXPECT_EQ(window.panelText(), "File save successfully");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Saved);
    EXPECT_TRUE(std::filesystem::exists(dir.file("b.MKu"))) << "the extension is added";

    click("New");
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("b.MKu")));
    click("Open");
    EXPECT_EQ(lastShown().kind, "open");
    EXPECT_EQ(lastShown().text, "Un compiled buddies (MKu) |*.MKu | Compiled buddies (MKc) |*.MKc");
    EXPECT_EQ(window.tree().node(40).tag, dir.file("sit.gif"));
    EXPECT_EQ(window.panelText(), "File loaded successfully");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Loaded);

    // Dialogs open in the project's folder now; Save As proposes the project's own file.
    std::filesystem::create_directory(dir.file("elsewhere"));
    assign(41, dir.file("elsewhere/other.gif"));
    // After Open, the Browse dialog starts in the project's folder, not in the elsewhere folder
    // used by the previous pick.
    EXPECT_EQ(lastShown().fileName, dir.path().c_str());
    fakes.dialogs.chooseFile(std::nullopt);
    window.SaveAsClick();
    EXPECT_EQ(lastShown().kind, "save");
    EXPECT_EQ(lastShown().fileName.toStdString(), dir.file("b.MKu"));
    EXPECT_TRUE(window.modified()) << "a cancelled Save As writes nothing";

    // Cancelled dialogs change and write nothing.
    const std::string saved = dir.read("b.MKu");
    // The assign to slot 41 left unsaved changes, so Open first asks and Discard lets it reach its
    // own dialog, which is then cancelled.
    fakes.dialogs.answer(MessageAnswer::Discard);
    fakes.dialogs.chooseFile(std::nullopt);
    click("Open");
    EXPECT_EQ(dir.read("b.MKu"), saved);
    EXPECT_EQ(window.tree().node(41).tag, dir.file("elsewhere/other.gif"));
    // The panel still shows the text from the last successful load.
    EXPECT_EQ(window.panelText(), "File loaded successfully");

    // A save that does not reach the file says so and why, also for root: a folder stands in
    // the way, or a file where a folder should be.
    std::filesystem::create_directory(dir.file("taken.MKu"));
    // The three cases are a missing parent folder, a parent that is a file, and a target that is a
    // folder. Each message is the prefix, the path and the reason.
    const std::pair<std::string, std::string> failures[] = {
        {dir.file("nowhere/b.MKu"), ": No such file or directory"},
        {dir.file("b.MKu/b.MKu"), ": Not a directory"},
        {dir.file("taken.MKu"),
         ": Path/File access error: '" + dir.file("taken.MKu") + "' is a folder, not a regular file"},
    };
    for (const auto& [place, reason] : failures) {
        fakes.dialogs.chooseFile(QString::fromStdString(place));
        window.SaveAsClick();
        EXPECT_EQ(window.panelText().toStdString(), "Failed to write file: " + place + reason);
        EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);
        // A failed save keeps the project marked as modified.
        EXPECT_TRUE(window.modified());
    }
}

TEST_F(FrmMainTest, CompileNamesTheFirstProblemCountsTheOthersAndMarksTheSlots) {
    click("Compile");
    // With all 56 leaves empty, one problem is named and 55 are counted. The first problem named
    // is a sound slot, and the check fails before any target dialog opens.
    EXPECT_EQ(window.panelText(),
              "Failed sound test: Sounds \u203a Window \u203a 1: has no file (and 55 more problems)");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    ASSERT_NE(window.slotMark(72), nullptr);
    // The state first, then what the slot is for.
    EXPECT_EQ(window.item(72)->toolTip(0).section(QStringLiteral("\n\n"), 0, 0),
              "Images \u203a Misc \u203a Sleep: has no file");
    EXPECT_EQ(window.slotMark(1), nullptr); // a category needs no file

    assignEveryLeaf();
    dir.write("note.txt", "text");
    assign(60, dir.file("deleted.gif"));
    assign(31, dir.file("note.txt"));
    assign(29, gif("small.gif", 5, 8));
    fakes.dialogs.shown.clear();
    // Three problems were set up: a missing file at 60, a non-GIF at 31 and an undersized GIF at
    // 29.
    click("Compile");
    EXPECT_EQ(window.panelText().toStdString(),
              "Failed image test: Images \u203a Standing \u203a Blink \u203a 3: " + dir.file("note.txt") +
                  " is not a GIF picture (and 1 more problem)");
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    std::vector<int> marked;
    for (int i = 1; i <= 72; ++i)
        if (window.slotMark(i))
            marked.push_back(i);
    // All three slots are marked, yet the panel names 31 and counts only one more. Slot 29's mark
    // is a warning, drawn in a colour different from 31's.
    EXPECT_EQ(marked, (std::vector<int>{29, 31, 60}));
    EXPECT_TRUE(window.slotMark(29)->warning);
    EXPECT_NE(window.item(29)->foreground(0).color(), window.item(31)->foreground(0).color());
    EXPECT_TRUE(window.item(60)->parent()->isExpanded()) << "a marked slot is shown";

    // A new file for a slot clears its mark: the slot shows its file instead.
    assign(31, gif("frame.gif"));
    // Assigning a file clears the slot's mark, and the tooltip's first section then shows the
    // file.
    EXPECT_EQ(window.slotMark(31), nullptr);
    EXPECT_EQ(window.item(31)->toolTip(0).section(QStringLiteral("\n\n"), 0, 0).toStdString(),
              "File: " + dir.file("frame.gif"));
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
    // With no project file yet, the proposed name is just the Buddies folder.
    EXPECT_EQ(lastShown().fileName, builder::buddiesFolder() + "/");
    EXPECT_EQ(window.panelText(), "Done");
    // The folder still holds only frame.gif and sound.wav, so the cancelled compile wrote no
    // module.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    // Events run between files: count them through a zero-time timer.
    int passes = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++passes; });
    // A zero-interval timer fires only when the event loop runs. At least 72 passes means the
    // compile processed events for each of the 72 slots.
    counter.start(0);
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("buddy")));
    click("Compile");
    counter.stop();
    EXPECT_GE(passes, 72);
    EXPECT_EQ(window.panelText(), "Done");
    EXPECT_EQ(window.panelIcon(), StatusIcon::None);
    // The compile's own words first, then where the module is and what it can become.
    EXPECT_TRUE(lastShown().text.startsWith(QLatin1String("EXE created!\n\n")))
        << lastShown().text.toStdString();
    EXPECT_TRUE(lastShown().text.contains(QLatin1Char('\n') + QString::fromStdString(dir.file("buddy.exe")) +
                                          QLatin1Char('\n')))
        << "the module's full path, on a line of its own";
    EXPECT_EQ(lastShown().buttons, MessageButtons::YesNo);
    EXPECT_EQ(lastShown().icon, MessageIcon::Information);
    // Asked to write "buddy", the compile writes buddy.exe.
    const std::string module = dir.read("buddy.exe"); // the extension is added
    // The header is compared byte for byte. The explicit length of 35 keeps the embedded zero
    // bytes in the expected string.
    EXPECT_EQ(module.substr(0, 35), std::string("Mallowkin Buddy File\r\n\0\0\x08\x00\x07\x00[Start]", 35));
    const auto frame = std::filesystem::file_size(dir.file("frame.gif"));
    const auto sound = std::filesystem::file_size(dir.file("sound.wav"));
    // The expected size is 35 header bytes, plus 5 for each of the 72 slots, plus 14 copies of
    // sound.wav and 42 of frame.gif.
    EXPECT_EQ(module.size(), 35 + 72 * 5 + 14 * sound + 42 * frame);

    // A target that is one of the slots' files is refused before anything is written.
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("./sound.wav")));
    click("Compile");
    EXPECT_EQ(window.panelText().toStdString(),
              "Refused target: " + dir.file("./sound.wav") +
                  " is one of the project's own files (Sounds \u203a Window \u203a 1)");
    // The refused target's file keeps its original bytes.
    EXPECT_EQ(dir.read("sound.wav"), fixtures::wav());

    // A target that cannot be written is named with the system's reason.
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("sound.wav/buddy")));
    click("Compile");
    EXPECT_EQ(window.panelText().toStdString(),
              "Failed to write file: " + dir.file("sound.wav/buddy.exe") + ": Not a directory");
    EXPECT_EQ(window.panelIcon(), StatusIcon::Failed);

    // Once the project has a file, Compile proposes its name in the Buddies folder.
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("Mine.MKu")));
    click("Save");
    fakes.dialogs.chooseFile(std::nullopt);
    click("Compile");
    // After the save as Mine.MKu, Compile proposes Mine.exe in the Buddies folder.
    EXPECT_EQ(lastShown().fileName, builder::buddiesFolder() + "/Mine.exe");
}

TEST_F(FrmMainTest, PlayAnimatesTheSlotsSetWithTheBuddysTimingOverACheckerboard) {
    // Every frame is see-through green in its top-left corner.
    for (int n = 0; n < 5; ++n)
        assign(28 + n, gif("blink" + std::to_string(n) + ".gif", 6, 4));
    for (int n = 0; n < 5; ++n)
        assign(23 + n, gif("breathe" + std::to_string(n) + ".gif", 6, 4));
    auto* play = window.findChild<QPushButton*>(QStringLiteral("Play"));

    // A sound slot disables Play.
    select(12); // a sound: nothing to play
    EXPECT_FALSE(play->isEnabled());
    select(30); // Standing › Blink › 2
    ASSERT_TRUE(play->isEnabled());
    EXPECT_EQ(window.previewSlot(), 30);
    click("Play");
    ASSERT_TRUE(window.playing());
    std::vector<std::pair<int, std::uint64_t>> shown{{window.previewSlot(), fakes.clock.elapsed()}};
    const std::uint64_t start = fakes.clock.elapsed();
    // The fake clock moves in 10 ms steps. An entry is recorded when the frame changes or when 50
    // ms pass without a change, so a frame that stays for two intervals is recorded twice.
    while (fakes.clock.elapsed() - start < 500) {
        fakes.clock.advance(10);
        if (window.previewSlot() != shown.back().first || fakes.clock.elapsed() - shown.back().second >= 50)
            shown.emplace_back(window.previewSlot(), fakes.clock.elapsed());
    }
    std::vector<int> order;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        order.push_back(shown[i].first);
        if (i) {
            EXPECT_EQ(shown[i].second - shown[i - 1].second, 50u) << i;
        }
    }
    // 0-4 and back 4-0, then over again.
    EXPECT_EQ(order, (std::vector<int>{28, 29, 30, 31, 32, 32, 31, 30, 29, 28, 28}));
    // The key colour shows as a checkerboard: white and grey, never green.
    const QImage picture = preview()->pixmap().toImage();
    // The green key colour at (0,0) is drawn as the white square of the checkerboard.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(1, 0).green(), 64); // the brown of the fixture's odd pixels

    click("Play"); // stops, and shows the selected slot again
    EXPECT_FALSE(window.playing());
    EXPECT_EQ(window.previewSlot(), 30);

    select(24); // a breath: 500 ms a frame, no way back
    click("Play");
    std::vector<int> breath{window.previewSlot()};
    for (int i = 0; i < 5; ++i) {
        // The breath frame still shows after 499 ms and changes exactly at 500 ms. After 27 it
        // wraps to 23.
        fakes.clock.advance(499);
        EXPECT_EQ(window.previewSlot(), breath.back());
        fakes.clock.advance(1);
        breath.push_back(window.previewSlot());
    }
    EXPECT_EQ(breath, (std::vector<int>{23, 24, 25, 26, 27, 23}));
    // Selecting another slot ends the play.
    select(70); // another slot stops the play
    EXPECT_FALSE(window.playing());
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

    // The fake lock state is set before each key press, so the panel follows that state. INS has
    // no fake state and toggles on each press.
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
    // click("About") blocks while the modal dialog runs, so this zero-delay callback runs inside
    // that dialog's event loop. An ASSERT failure here returns only from the lambda.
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
        // This click is the lambda's last act. Once click returns, the checks below expect no
        // modal widget to remain.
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
