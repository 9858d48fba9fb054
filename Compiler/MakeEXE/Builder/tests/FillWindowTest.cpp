// SPDX-License-Identifier: GPL-3.0-or-later
// The window fills what the maker left out, once asked, and opens the sample buddy.
#include "WindowFixture.h"

#include "platform/ProgramFolders.h"

#include <QAction>

using builder::SlotState;
using platform::MessageAnswer;
using platform::MessageButtons;

namespace {
class FillWindow : public FrmMainTest {};
constexpr int RestFrame = 28;
const QString Question =
    QStringLiteral("55 slots are empty. Fill them from your other pictures and with silence?");
} // namespace

TEST_F(FillWindow, CompileAsksOnceToFillTheEmptySlotsAndMarksThem) {
    struct Case {
        MessageAnswer answer;
        bool written;
    };
    for (const Case c : {Case{MessageAnswer::No, false}, Case{MessageAnswer::Yes, true}}) {
        if (window.modified())
            fakes.dialogs.answer(MessageAnswer::Discard);
        window.NewClick();
        assign(RestFrame, gif("rest.gif"));
        fakes.dialogs.shown.clear();
        fakes.dialogs.answer(c.answer);
        if (c.written) // a failed check asks for no target
            fakes.dialogs.chooseFile(QString::fromStdString(dir.file("face.exe")));
        click("Compile");
        ASSERT_FALSE(fakes.dialogs.shown.empty());
        EXPECT_EQ(fakes.dialogs.shown.front().text, Question);
        EXPECT_EQ(fakes.dialogs.shown.front().buttons, MessageButtons::YesNo);
        EXPECT_EQ(std::count_if(fakes.dialogs.shown.begin(), fakes.dialogs.shown.end(),
                                [](const auto& s) { return s.text == Question; }),
                  1);
        EXPECT_EQ(std::filesystem::exists(dir.file("face.exe")), c.written);
        EXPECT_EQ(window.slotState(RestFrame + 1), c.written ? SlotState::Filled : SlotState::Fault);
        EXPECT_EQ(window.slotState(15), c.written ? SlotState::Filled : SlotState::Fault);
    }
    // The marks say what fills each slot, and differ from every other state's.
    EXPECT_TRUE(
        window.item(RestFrame + 4)
            ->toolTip(0)
            .startsWith(QStringLiteral("No file: filled from Images \u203a Standing \u203a Blink \u203a 0")));
    EXPECT_TRUE(window.item(15)->toolTip(0).startsWith(QStringLiteral("No file: filled with silence")));
    EXPECT_TRUE(window.modified());
    const QImage filled = window.item(15)->icon(0).pixmap(16).toImage();
    for (const int other : {1, RestFrame})
        EXPECT_NE(window.item(other)->icon(0).pixmap(16).toImage(), filled) << other;

    // Nothing left empty: the next compile does not ask; the project keeps the marks.
    fakes.dialogs.shown.clear();
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("face.exe")));
    click("Compile");
    for (const auto& s : fakes.dialogs.shown)
        EXPECT_NE(s.text, Question);
    fakes.dialogs.chooseFile(QString::fromStdString(dir.file("face.MKu")));
    window.SaveAsClick();
    EXPECT_NE(dir.read("face.MKu").find("[Filled]\nSlots=6,"), std::string::npos);

    // A file of the maker's own takes the mark away.
    assign(RestFrame + 1, gif("blink1.gif"));
    EXPECT_EQ(window.slotState(RestFrame + 1), SlotState::HasFile);
}

TEST_F(FillWindow, OpenSampleOpensTheSampleBuddyAsANewProject) {
    TempFolder program;
    platform::overrideProgramFolders(program.path().string());
    std::filesystem::create_directories(program.file("Samples/Ravenelle/Images/Normal/Blink"));
    program.write("Samples/Ravenelle/Images/Normal/Blink/0.gif", fixtures::gif(6, 4));
    program.write("Samples/Ravenelle/Ravenelle.MKu", "[Nodes]\n28=Images/Normal/Blink/0.gif\n");

    QAction* openSample = window.findChild<QAction*>(QStringLiteral("actionOpenSample"));
    ASSERT_NE(openSample, nullptr);
    openSample->trigger();
    EXPECT_EQ(window.tree().node(RestFrame).tag, program.file("Samples/Ravenelle/Images/Normal/Blink/0.gif"));
    // Saved, it goes where the maker says, never over the sample.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Untitled")));
    fakes.dialogs.chooseFile(std::nullopt);
    window.SaveClick();
    EXPECT_EQ(lastShown().kind, "save");

    // No sample: said so, and the project stays as it was.
    std::filesystem::remove_all(program.file("Samples"));
    openSample->trigger();
    EXPECT_EQ(window.panelText().toStdString(),
              "Failed to read file: " + program.file("Samples/Ravenelle/Ravenelle.MKu"));
    EXPECT_EQ(window.tree().node(RestFrame).tag, program.file("Samples/Ravenelle/Images/Normal/Blink/0.gif"));
}
