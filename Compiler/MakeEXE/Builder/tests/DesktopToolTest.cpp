// SPDX-License-Identifier: GPL-3.0-or-later
// The builder as a desktop program: its menu bar and shortcuts, the title, the window's place
// kept between runs, the slot marks, listening to a sound slot, and the word after a compile.
#include "BuddiesFolder.h"
#include "BuddyOffer.h"
#include "WindowFixture.h"

#include "platform/ProgramFolders.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <cmath>
#include <fstream>

using builder::SlotState;
using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// Adds to the window fixture lookups by object name and a read of the setting a compile's offer
// changes.
class DesktopTool : public FrmMainTest {
protected:
    QAction* action(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
    QLabel* label(const char* name) { return window.findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* play() { return window.findChild<QPushButton*>(QStringLiteral("Play")); }
    // The title as the desktop shows it, the mark of unsaved changes put in.
    QString shownTitle() { return window.windowHandle()->title(); }
    // Shortcuts reach only the active window, so tests that press keys wait for it to become
    // active.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Reads EXEname from the settings, "(unset)" when it is not there.
    std::string buddyName() {
        return fakes.settings
            .read(QStringLiteral("Mallowkin"), QStringLiteral("File"), QStringLiteral("EXEname"),
                  QStringLiteral("(unset)"))
            .toStdString();
    }
};

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The contrast of two colours as screens show them (1 to 21): 4.5 reads as ordinary text.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance and contrast ratio as WCAG defines them: each channel made linear, then
    // weighted; white against black gives (1 + 0.05) / (0 + 0.05) = 21.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The File menu is read by object name, a submenu by its menu's name, separators left out, so
// captions may change but not the commands or their order.
TEST_F(DesktopTool, TheMenuBarHoldsTheCommandsAndTheShortcutsRunThem) {
    const QMenuBar* bar = window.findChild<QMenuBar*>(QStringLiteral("MenuBar"));
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Help"}));
    QStringList file;
    for (QAction* a : bar->actions().front()->menu()->actions())
        if (!a->isSeparator())
            file << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(file, (QStringList{"actionNew", "actionOpen", "menuRecent", "actionOpenSample", "actionSave",
                                 "actionSaveAs", "actionDescription", "actionCompile", "actionQuit"}));
    ASSERT_NE(action("actionAbout"), nullptr);

    showActive();
    // Slot 30 names a file that does not exist; it is only carried through open and save.
    dir.write("p.MKu", "[Nodes]\n30=/p.gif\n");
    struct Case {
        const char* shortcut;
        const char* dialogKind; // the file dialog the command shows; nullptr for none
        const char* panel;      // what the status line says afterwards; nullptr: not looked at
    };
    // The cases run in order on one window: Ctrl+O opens p.MKu, Ctrl+Shift+S saves it over itself,
    // so Ctrl+S then has a file and asks for none; Ctrl+B compiles and stops at the sound test,
    // naming the first of 56 problems.
    const Case cases[] = {
        {"Ctrl+N", nullptr, "New buddy made"},
        {"Ctrl+O", "open", "File loaded successfully"},
        {"Ctrl+Shift+S", "save", "File save successfully"},
        {"Ctrl+S", nullptr, "File save successfully"}, // the project has its file now
        {"Ctrl+B", nullptr,
         "Failed sound test: Sounds \u203a Window \u203a 1: has no file (and 55 more problems)"},
    };
    for (const Case& c : cases) {
        // Cleared each time so shown holds only the dialogs of this shortcut.
        fakes.dialogs.shown.clear();
        if (c.dialogKind)
            fakes.dialogs.chooseFile(QString::fromStdString(dir.file("p.MKu")));
        QTest::keySequence(window.windowHandle(), QKeySequence(QLatin1String(c.shortcut)));
        if (c.dialogKind) {
            ASSERT_FALSE(fakes.dialogs.shown.empty()) << c.shortcut;
            EXPECT_EQ(fakes.dialogs.shown.front().kind, c.dialogKind) << c.shortcut;
        } else {
            EXPECT_TRUE(fakes.dialogs.shown.empty()) << c.shortcut;
        }
        EXPECT_EQ(window.panelText(), QString::fromUtf8(c.panel)) << c.shortcut;
    }
    // Saving kept the slot the opened project gave.
    EXPECT_NE(dir.read("p.MKu").find("30=/p.gif"), std::string::npos);

    // Quit closes the window, through the same question as any close.
    QTest::keySequence(window.windowHandle(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_FALSE(window.isVisible());
}

// Three projects are opened in turn; the list shows the newest first, with no entry twice.
TEST_F(DesktopTool, OpenRecentListsTheLastProjectsAndForgetsOneThatIsGone) {
    for (const char* name : {"a.MKu", "b.MKu", "c.MKu"}) {
        dir.write(name, "[Nodes]\n");
        window.openProjectFile(QString::fromStdString(dir.file(name)));
    }
    window.openProjectFile(QString::fromStdString(dir.file("a.MKu"))); // once in the list, first
    QMenu* recent = window.findChild<QMenu*>(QStringLiteral("menuRecent"));
    // The menu is filled when it is about to show, so the signal is sent before the actions are
    // read; each action's tooltip holds the full path.
    auto entries = [&] {
        emit recent->aboutToShow();
        QStringList texts;
        for (QAction* a : recent->actions())
            texts << a->toolTip();
        return texts;
    };
    const QString at = QString::fromStdString(dir.path().string()) + QLatin1Char('/');
    EXPECT_EQ(entries(), (QStringList{at + "a.MKu", at + "c.MKu", at + "b.MKu"}));

    // Kept for the next run.
    frmMain next;
    // A window made afterwards reads the same list from the settings; its captions are numbered
    // with an accelerator, "&2" for the second.
    QMenu* nextRecent = next.findChild<QMenu*>(QStringLiteral("menuRecent"));
    emit nextRecent->aboutToShow();
    ASSERT_EQ(nextRecent->actions().size(), 3);
    EXPECT_TRUE(nextRecent->actions()[1]->text().startsWith(QLatin1String("&2 c.MKu")));

    // Chosen, an entry opens its project; a project that is gone says so and leaves the list.
    std::filesystem::remove(dir.file("c.MKu"));
    // The second entry is c.MKu, removed just before; once it is dropped the second entry is
    // b.MKu, which opens.
    recent->actions()[1]->trigger();
    EXPECT_EQ(window.panelText().toStdString(), "Failed to read file: " + dir.file("c.MKu"));
    EXPECT_EQ(entries(), (QStringList{at + "a.MKu", at + "b.MKu"}));
    recent->actions()[1]->trigger();
    EXPECT_EQ(window.panelText(), "File loaded successfully");
    // windowTitle keeps the [*] mark that the shown title replaces.
    EXPECT_EQ(window.windowTitle(), "b[*] \u2014 Builder");
}

TEST_F(DesktopTool, TheTitleNamesTheProjectAndMarksUnsavedChanges) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    dir.write("Ravenelle v2.MKu", "[Nodes]\n");
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* title;
    };
    // The steps run in order, each on what the one before left. A project named with "[*]" in it
    // must show those characters as they are, not as the mark of changes.
    const Step steps[] = {
        {"new window", [] {}, "Untitled \u2014 Builder"},
        {"a file given", [&] { assign(30, gif("x.gif")); }, "Untitled* \u2014 Builder"},
        {"saved as",
         [&] {
             fakes.dialogs.chooseFile(QString::fromStdString(dir.file("My [*] buddy.MKu")));
             window.SaveAsClick();
         },
         "My [*] buddy \u2014 Builder"},
        {"changed again", [&] { assign(31, gif("y.gif")); }, "My [*] buddy* \u2014 Builder"},
        {"saved in place", [&] { window.SaveClick(); }, "My [*] buddy \u2014 Builder"},
        {"another opened",
         [&] { window.openProjectFile(QString::fromStdString(dir.file("Ravenelle v2.MKu"))); },
         "Ravenelle v2 \u2014 Builder"},
        {"new", [&] { window.NewClick(); }, "Untitled \u2014 Builder"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(shownTitle(), QString::fromUtf8(s.title)) << s.what;
        // The window's modified mark follows modified() after every step.
        EXPECT_EQ(window.isWindowModified(), window.modified()) << s.what;
    }
    // The two files given and Save As make the three dialogs; Save in place, opening by path and
    // New add none.
    EXPECT_TRUE(fakes.dialogs.shown.size() == 3u) << "Save in place asked for no file";
}

// The first window is closed and gone before the second is made; the second has the size once made
// and the place once shown.
TEST_F(DesktopTool, TheWindowComesBackWithItsSizeAndPlace) {
    {
        frmMain first;
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(70, 80, 720, 470);
        ASSERT_EQ(first.geometry(), QRect(70, 80, 720, 470));
        ASSERT_TRUE(first.close());
    }
    frmMain second;
    EXPECT_EQ(second.size(), QSize(720, 470));
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.geometry(), QRect(70, 80, 720, 470));
    EXPECT_NE(window.size(), QSize(720, 470)) << "a window made before knew nothing of it";
}

// The steps build each state: slot 29 a smaller picture than the rest frame, slot 31 a text file,
// slot 40 a picture removed after it was given. The project is then saved, dropped with New and
// opened again before the second check, so the marks must come from the opened project.
TEST_F(DesktopTool, TheTreeMarksEachSlotsStateInBothPalettes) {
    assignEveryLeaf();
    assign(29, gif("small.gif", 5, 8)); // another size than the rest frame: a warning
    dir.write("note.txt", "text");
    assign(31, dir.file("note.txt")); // no picture: an error of the check
    click("Compile");                 // stops at the check: no file dialog
    assign(40, gif("gone.gif"));
    std::filesystem::remove(dir.file("gone.gif")); // gone since: at fault before any check
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("p.MKu")));
    window.SaveAsClick();
    fakes.dialogs.answer(MessageAnswer::Discard);
    window.NewClick();
    window.openProjectFile(QString::fromStdString(dir.file("p.MKu")));
    click("Compile"); // the check again, on the opened project

    struct Case {
        int index;
        SlotState state;
        std::string tip; // the tooltip's start
    };
    const Case cases[] = {
        {21, SlotState::Category, ""},
        {30, SlotState::HasFile, "File: " + dir.file("frame.gif")},
        {29, SlotState::Warning,
         "Images \u203a Standing \u203a Blink \u203a 1: " + dir.file("small.gif") + " is 5x8"},
        {31, SlotState::Fault,
         "Images \u203a Standing \u203a Blink \u203a 3: " + dir.file("note.txt") + " is not a GIF"},
        {40, SlotState::Fault,
         "Images \u203a Sitting \u203a Breathe \u203a 4: " + dir.file("gone.gif") +
             " is missing, moved or deleted"},
    };
    // One 16-pixel image per state, kept to compare every pair of states below.
    std::map<SlotState, QImage> icons;
    for (const Case& c : cases) {
        EXPECT_EQ(window.slotState(c.index), c.state) << c.index;
        EXPECT_TRUE(window.item(c.index)->toolTip(0).toStdString().starts_with(c.tip))
            << c.index << ": " << window.item(c.index)->toolTip(0).toStdString();
        EXPECT_EQ(window.item(c.index)->icon(0).isNull(), c.state == SlotState::Category) << c.index;
        icons[c.state] = window.item(c.index)->icon(0).pixmap(16).toImage();
    }
    // A slot without a file, before any check and after New.
    window.NewClick();
    EXPECT_EQ(window.slotState(30), SlotState::NoFile);
    // Only the tooltip's first paragraph, before the blank line, is compared.
    EXPECT_EQ(window.item(30)->toolTip(0).section(QStringLiteral("\n\n"), 0, 0), "No file yet");
    EXPECT_FALSE(window.item(30)->icon(0).isNull());
    // Each state its own picture: the colour of the text is never all there is.
    icons[SlotState::NoFile] = window.item(30)->icon(0).pixmap(16).toImage();
    const SlotState marked[] = {SlotState::NoFile, SlotState::HasFile, SlotState::Warning, SlotState::Fault};
    for (SlotState a : marked)
        for (SlotState b : marked)
            EXPECT_EQ(icons.at(a) == icons.at(b), a == b) << int(a) << " " << int(b);

    // The marked text stays readable on a light and on a dark base.
    window.openProjectFile(QString::fromStdString(dir.file("p.MKu")));
    click("Compile");
    // For each base the text colour is set to suit it and posted events are sent, so the tree
    // restyles before the colours are read; 29, 31 and 40 are the warning and the two faults.
    for (const QColor base : {QColor(255, 255, 255), QColor(30, 30, 30)}) {
        QPalette palette = tree()->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, base.lightness() < 128 ? Qt::white : Qt::black);
        tree()->setPalette(palette);
        QApplication::sendPostedEvents();
        for (int index : {29, 31, 40}) {
            const QColor text = window.item(index)->foreground(0).color();
            EXPECT_GE(contrast(text, base), 4.5) << index << " on " << base.name().toStdString();
        }
    }
}

// The captions change with the slot's kind, and Play and Stop go through the fake sound service's
// commands.
TEST_F(DesktopTool, ASoundSlotSaysSoAndPlaysThroughTheSoundService) {
    dir.write("open.wav", fixtures::wav());
    assign(18, dir.file("open.wav")); // Sounds › Events › Open
    const std::string device = dir.file("open.wav");
    struct Case {
        int index;
        const char* pathCaption;
        const char* previewCaption;
        bool playable;
    };
    // Play is enabled only for a slot with a file, a picture as well as a sound; slot 30 gets its
    // picture before the loop.
    const Case cases[] = {
        {18, "Sound path:", "Sound:", true},
        {19, "Sound path:", "Sound:", false}, // no file yet
        {30, "Picture path:", "Picture:", true},
        {70, "Picture path:", "Picture:", false},
    };
    assign(30, gif("blink.gif"));
    for (const Case& c : cases) {
        select(c.index);
        EXPECT_EQ(label("Label2")->text(), c.pathCaption) << c.index;
        EXPECT_EQ(label("Label3")->text(), c.previewCaption) << c.index;
        EXPECT_EQ(play()->isEnabled(), c.playable) << c.index;
    }

    select(18);
    // Only the commands of this Play and Stop are kept: the device is closed before it is opened,
    // and closed again after it stops.
    fakes.sound.commands.clear();
    click("Play");
    EXPECT_TRUE(fakes.sound.playing(device));
    EXPECT_TRUE(window.playing());
    EXPECT_EQ(play()->text(), "&Stop");
    click("Play");
    EXPECT_EQ(fakes.sound.devices.count(device), 0u) << "stopped and closed";
    EXPECT_EQ(play()->text(), "&Play");
    const std::string quoted = "\"" + device + "\"";
    EXPECT_EQ(fakes.sound.commands,
              (std::vector<std::string>{"close " + quoted, "open " + quoted, "play " + quoted,
                                        "stop " + quoted, "close " + quoted}));

    // Another slot, or closing the window, ends the sound.
    click("Play");
    select(30);
    EXPECT_FALSE(fakes.sound.playing(device));
    EXPECT_EQ(label("Label2")->text(), "Picture path:");
    select(18);
    click("Play");
    window.show();
    // Discard answers the question about unsaved changes, so the close goes through and ends the
    // sound.
    fakes.dialogs.answer(MessageAnswer::Discard);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(fakes.sound.playing(device));

    // A sound file that is gone cannot be opened: the pane says so and Play stays Play.
    std::filesystem::remove(device);
    // Choosing another slot and back loads the pane again for the removed file.
    select(30);
    select(18);
    click("Play");
    EXPECT_FALSE(window.playing());
    EXPECT_EQ(play()->text(), "&Play");
    EXPECT_FALSE(label1()->isHidden());
    EXPECT_EQ(label1()->text(), "This sound cannot be played");
}

// The program folders are moved into a temporary folder, so Buddies is a folder the test can
// empty.
TEST_F(DesktopTool, AfterACompileTheModuleCanBecomeMallowkinsBuddyInItsBuddiesFolder) {
    TempFolder program;
    platform::overrideProgramFolders(program.path().string());
    const std::string buddies = program.file("Buddies");
    ASSERT_EQ(builder::buddiesFolder().toStdString(), buddies);
    std::filesystem::create_directories(buddies);
    std::filesystem::create_directories(dir.file("out"));

    struct Case {
        const char* what;
        std::string module;      // where the compile wrote it
        const char* waiting;     // a module of the same name in Buddies before, or nullptr
        MessageAnswer answer;    // to the offer
        const char* offerEnds;   // the offer's last words
        const char* becomes;     // the setting afterwards
        const char* buddiesHold; // what Buddies/NAME holds afterwards, nullptr for nothing
        const char* told;        // in the message after a Yes, nullptr when none follows
        bool described;          // the module's description is beside it in Buddies afterwards
    };
    // A module already in Buddies is never copied, whatever the answer; one elsewhere is copied
    // only on Yes, unless a different file of its name waits there, which stays and is reported.
    const Case cases[] = {
        {"in Buddies, yes", buddies + "/In.exe", nullptr, MessageAnswer::Yes, "Make it Mallowkin's buddy?",
         "In.exe", "module", "In.exe is now Mallowkin's buddy.", true},
        {"in Buddies, no", buddies + "/In.exe", nullptr, MessageAnswer::No, "Make it Mallowkin's buddy?",
         "(unset)", "module", nullptr, true},
        {"elsewhere, yes: copied", dir.file("out/Far.exe"), nullptr, MessageAnswer::Yes,
         "Copy the module there and make it Mallowkin's buddy?", "Far.exe", "module",
         "Far.exe is now Mallowkin's buddy.", true},
        {"elsewhere, no: left", dir.file("out/Far.exe"), nullptr, MessageAnswer::No,
         "Copy the module there and make it Mallowkin's buddy?", "(unset)", nullptr, nullptr, false},
        {"elsewhere, the same there already", dir.file("out/Far.exe"), "module", MessageAnswer::Yes,
         "Copy the module there and make it Mallowkin's buddy?", "Far.exe", "module",
         "Far.exe is now Mallowkin's buddy.", true},
        {"elsewhere, another of that name there: never replaced", dir.file("out/Far.exe"), "another buddy",
         MessageAnswer::Yes, "Copy the module there and make it Mallowkin's buddy?", "(unset)",
         "another buddy", "A buddy module named Far.exe is already in Mallowkin's Buddies folder", false},
    };
    // Each case starts from an empty Buddies and EXEname set to "(unset)", so the setting shows
    // whether this case's Yes took.
    for (const Case& c : cases) {
        const std::string name = std::filesystem::path(c.module).filename().string();
        std::filesystem::remove_all(buddies);
        std::filesystem::create_directories(buddies);
        fakes.settings.write(QStringLiteral("Mallowkin"), QStringLiteral("File"), QStringLiteral("EXEname"),
                             QStringLiteral("(unset)"));
        // The module is a small text file; only where it ends up and what it holds are checked.
        std::ofstream(c.module, std::ios::binary) << "module";
        // Its description beside it goes with it, over one that waits there.
        const std::string description = c.module.substr(0, c.module.size() - 4) + ".ini";
        std::ofstream(description, std::ios::binary) << "[Time]\nTop=7\n";
        const std::string waitingDescription = buddies + "/" + name.substr(0, name.size() - 4) + ".ini";
        // When the module is already in Buddies its own description is the one there, so no "old"
        // is written over it.
        if (waitingDescription != description)
            std::ofstream(waitingDescription, std::ios::binary) << "old";
        if (c.waiting)
            std::ofstream(buddies + "/" + name, std::ios::binary) << c.waiting;
        fakes.dialogs.shown.clear();
        fakes.dialogs.answer(c.answer);

        builder::offerAsBuddy(QString::fromStdString(c.module));

        ASSERT_FALSE(fakes.dialogs.shown.empty()) << c.what;
        const QString offer = fakes.dialogs.shown.front().text;
        // The offer names the module's path and ends with the question that fits where it lies.
        EXPECT_TRUE(offer.startsWith(QLatin1String("EXE created!\n"))) << c.what;
        EXPECT_TRUE(offer.contains(QString::fromStdString(c.module))) << c.what;
        EXPECT_TRUE(offer.endsWith(QLatin1String(c.offerEnds))) << c.what << ": " << offer.toStdString();
        EXPECT_EQ(buddyName(), c.becomes) << c.what;
        const std::string there = buddies + "/" + name;
        EXPECT_EQ(std::filesystem::exists(there), c.buddiesHold != nullptr) << c.what;
        if (c.buddiesHold) {
            EXPECT_EQ(slurp(there), c.buddiesHold) << c.what;
        }
        // A second message comes only when there is something to tell after the offer.
        EXPECT_EQ(fakes.dialogs.shown.size(), c.told ? 2u : 1u) << c.what;
        if (c.told && fakes.dialogs.shown.size() == 2) {
            EXPECT_TRUE(fakes.dialogs.shown[1].text.startsWith(QLatin1String(c.told)))
                << c.what << ": " << fakes.dialogs.shown[1].text.toStdString();
        }
        // "old" still there means the description was not copied over the waiting one.
        const std::string describedThere = slurp(waitingDescription);
        EXPECT_EQ(describedThere, c.described ? "[Time]\nTop=7\n" : "old") << c.what;
        // Buddies holds the description and, when there is one, the module: 2 entries or 1, with
        // no temporary copy left over.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(buddies), {}), c.buddiesHold ? 2 : 1)
            << c.what << ": no copy left half-made";
    }
}

} // namespace
