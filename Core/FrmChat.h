// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SkinnedForm.h"

#include <cstdint>

class QLineEdit;
class QTextEdit;
class chameleonButton;

namespace mallowkin {

// The chat window: a conversation box, an input line and "&Send", which plays a fixed
// exchange in which the buddy declines to talk.
class FrmChat : public SkinnedForm, public SingleForm<FrmChat> {
public:
    FrmChat();

    // Shapes and shows the window.
    void Form_Load();
    // Appends one line: "person > text", or "*person status*" when a status is given. The
    // colour is in the original's form, red in the low byte.
    void sendtext(const QString& text, std::uint32_t colour, const QString& person, const QString& status);
    void Send();

    QTextEdit* chat;
    QLineEdit* Text1;
    chameleonButton* chameleonButton1; // &Send
    QLabel* closeSpot;
};

} // namespace mallowkin
