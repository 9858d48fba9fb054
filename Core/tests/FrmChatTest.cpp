// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsTestSupport.h"

#include "chameleonButton.h"

#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace mallowkin;

TEST(FrmChat, SendPlaysTheScriptAndTwoPressesGiveSixteenLines) {
    Windows rt;
    FrmChat* f = FrmChat::load();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->size(), QSize(375, 245));
    f->Text1->setText("hello there");
    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);
    // Two presses of Send play the eight-line script twice. The typed text has no effect on what
    // is shown.
    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);

    const QStringList script{"Ravenelle > ...",
                             "Quib > Good morning nel",
                             "Ravenelle > I'm not too sure about that",
                             "Quib > Why arn't you sure",
                             "Ravenelle > ...",
                             "Quib > Talk to me nel",
                             "Ravenelle > I do not wish to talk",
                             "*Ravenelle has left the conversation*"};
    QStringList lines = f->chat->toPlainText().split('\n');
    // Each line ends with a newline, so splitting yields one trailing empty item.
    ASSERT_EQ(lines.takeLast(), "") << "every line ends with a line break";
    EXPECT_EQ(lines, script + script);
    // Sending does not clear the input box.
    EXPECT_EQ(f->Text1->text(), "hello there");

    // The speaker's part is bold, the message plain, both in the speaker's colour.
    struct Case {
        int line;
        QString boldPart;
        QColor colour;
    } cases[] = {{0, "Ravenelle > ", QColor(156, 0, 255)}, {1, "Quib > ", Qt::white},
                 {7, "*Ravenelle has left the conversation*", QColor(156, 0, 255)}};
    for (const auto& c : cases) {
        const QTextBlock block = f->chat->document()->findBlockByNumber(c.line);
        QString bold, plain;
        // Each text fragment is one run of equal format. Bold fragments are gathered apart from
        // plain ones, and all must carry the speaker's colour.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            EXPECT_EQ(fragment.charFormat().foreground().color(), c.colour) << c.line;
            (fragment.charFormat().fontWeight() == QFont::Bold ? bold : plain) += fragment.text();
        }
        EXPECT_EQ(bold, c.boldPart) << c.line;
        EXPECT_EQ(bold + plain, lines[c.line]) << c.line;
    }
}

TEST(FrmChat, TheCloseSpotClosesIt) {
    Windows rt;
    FrmChat* f = FrmChat::load();
    // closeSpot is a clickable area on the form that unloads the chat.
    QTest::mouseClick(f->closeSpot, Qt::LeftButton);
    EXPECT_FALSE(FrmChat::loaded());
}
