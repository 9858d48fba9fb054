// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatusMessages.h"

#include <QString>
#include <string>

class QLabel;
class QStatusBar;

namespace builder {

// The window's status bar: the message line with its picture, where the commands report, and
// the INS, CAPS and NUM lights.
class StatusPanel {
public:
    // Fills `bar` with the message line and the lights.
    explicit StatusPanel(QStatusBar* bar);

    void set(const std::string& text, StatusIcon icon);
    QString text() const;
    StatusIcon icon() const { return icon_; }

    bool insertMode() const { return insertMode_; }
    void toggleInsertMode();
    // Lights CAPS and NUM as the keyboard has them, and INS as the insert mode is.
    void refresh();

private:
    QLabel* iconLabel_ = nullptr;
    QLabel* textLabel_ = nullptr;
    QLabel* insPanel_ = nullptr;
    QLabel* capsPanel_ = nullptr;
    QLabel* numPanel_ = nullptr;
    StatusIcon icon_ = StatusIcon::None;
    bool insertMode_ = false;
};

} // namespace builder
