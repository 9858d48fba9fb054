// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmChat.h"

#include "FrmMain.h"

#include "chameleonButton.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace mallowkin {

namespace {
// The two names that head the buddy's and the user's lines.
const QString Buddy = QStringLiteral("Ravenelle");
const QString User = QStringLiteral("Quib");
constexpr std::uint32_t BuddyColour = 0xFF009C; // red 156, green 0, blue 255
// White: 255 in each channel.
constexpr std::uint32_t UserColour = 0xFFFFFF;
} // namespace

FrmChat::FrmChat()
    : SkinnedForm(QStringLiteral("Form1"), 5625, 3675, QStringLiteral(":/mallowkin/skins/Chat.png")) {
    setObjectName(QStringLiteral("FrmChat"));
    chat = new QTextEdit(this);
    chat->setGeometry(twipsRect(390, 510, 4995, 2535));
    chat->setFont(designFont(QStringLiteral("Arial"), 9.75));
    chat->setAcceptRichText(true);
    chat->setFrameShape(QFrame::NoFrame);
    // A deep background on which the user's white lines stay legible.
    QPalette pal = chat->palette();
    // A dark blue-grey: red 18, green 20, blue 44.
    pal.setColor(QPalette::Base, QColor(0x12, 0x14, 0x2C));
    pal.setColor(QPalette::Text, Qt::white);
    chat->setPalette(pal);

    Text1 = new QLineEdit(this);
    Text1->setGeometry(twipsRect(330, 3150, 3615, 285));
    pal = Text1->palette();
    // In the low-byte-red form of that comment, red 192, green 192, blue 255, the same light blue
    // as this QColor.
    pal.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xFF)); // &HFFC0C0
    pal.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(pal);

    chameleonButton1 = addButton(this, QStringLiteral("&Send"), 4080, 3180, 1365, 255);
    QObject::connect(chameleonButton1, &chameleonButton::Click, this, [this] { Send(); });
    setKeyButtons(chameleonButton1, nullptr);
    closeSpot = addCloseSpot(420, 60);
    centreOnScreen();
}

void FrmChat::Form_Load() {
    Translucent(this, false);
    bringForward();
}

// A new cursor at the document's end appends each line after the last, wherever the user's cursor
// stands.
void FrmChat::sendtext(const QString& text, std::uint32_t colour, const QString& person,
                       const QString& status) {
    QTextCursor cursor(chat->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // The same byte order as the colour constants: red in the low byte.
    format.setForeground(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    format.setFontWeight(QFont::Bold);
    // A status replaces the text: the whole line is bold, as "*name status*", and the text is
    // ignored.
    if (!status.isEmpty()) {
        cursor.insertText(QStringLiteral("*") + person + QLatin1Char(' ') + status + QStringLiteral("*"),
                          format);
    } else {
        // Otherwise the name and " > " are bold and the message follows in normal weight.
        cursor.insertText(person + QStringLiteral(" > "), format);
        format.setFontWeight(QFont::Normal);
        cursor.insertText(text, format);
    }
    // The line end of the original (carriage return and line feed) is a new paragraph here.
    cursor.insertBlock();
    // The widget's cursor moves to the new end, so ensureCursorVisible scrolls to the last line.
    chat->setTextCursor(cursor);
    chat->ensureCursorVisible();
}

void FrmChat::Send() {
    // Send ignores what Text1 holds: each click appends the same seven lines and the closing
    // status line.
    sendtext(QStringLiteral("..."), BuddyColour, Buddy, {});
    sendtext(QStringLiteral("Good morning nel"), UserColour, User, {});
    sendtext(QStringLiteral("I'm not too sure about that"), BuddyColour, Buddy, {});
    sendtext(QStringLiteral("Why arn't you sure"), UserColour, User, {});
    sendtext(QStringLiteral("..."), BuddyColour, Buddy, {});
    sendtext(QStringLiteral("Talk to me nel"), UserColour, User, {});
    sendtext(QStringLiteral("I do not wish to talk"), BuddyColour, Buddy, {});
    sendtext(QString(), BuddyColour, Buddy, QStringLiteral("has left the conversation"));
}

} // namespace mallowkin
