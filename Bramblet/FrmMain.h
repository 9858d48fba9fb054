// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Frame.h"

#include "buddywindow/BuddyLabels.h"
#include "buddywindow/BuddyTimers.h"
#include "buddywindow/BuddyWindow.h"
#include "platform/Timer.h"

#include <QHash>
#include <QLabel>
#include <QWidget>

#include <array>
#include <cstdint>
#include <utility>

namespace bramblet {

// Window positions and sizes are kept in twips, 15 to a logical pixel.
inline constexpr int TwipsPerPixel = buddywindow::BuddyWindow::TwipsPerPixel;

using buddywindow::TitleLabel;

// The buddy window: Bramblet on the desktop, in the see-through top-most buddy window. Its six
// timers make her blink, breathe, float, chime, come back when minimized and keep the tray
// tooltip current.
class FrmMain : public buddywindow::BuddyWindow, public buddywindow::BuddyTimers {
    Q_OBJECT

public:
    FrmMain();
    ~FrmMain() override;

    static constexpr int vbLeftButton = buddywindow::LeftButton;
    static constexpr int vbRightButton = buddywindow::RightButton;
    // The tray icon's left double click, as its mouse message number.
    static constexpr int TrayLeftDoubleClick = 515;

    TitleLabel* lbl_title; // the drag handle and click target, over the whole window
    QLabel* LblTime;

    // The timers, in the window's control order.
    std::array<NamedTimer, 6> timers() { return sharedTimers(); }

    // Float moves on every other tick; Chimed holds from the hour display to its end.
    std::int16_t FloatStep = 0;
    bool Chimed = false;

    void Form_Load();
    void Form_Unload();
    // The tray icon's mouse messages arrive here, the message number in x.
    void Form_MouseMove(int button, int shift, double x, double y);
    void lbl_title_MouseDown(int button);

    void Blink();
    void Breathe();
    void Tmr_Blink_Timer() override;
    void Tmr_Breathe_Timer() override;
    void Tmr_Chime_Timer() override;
    void Tmr_Error_Timer() override;
    void Tmr_Float_Timer() override;
    void Tmr_Rnd_Timer() override;

    // Shows the picture file, drawn unscaled at the top-left corner. A file that is missing or
    // no picture leaves the current picture in place.
    void setPicture(const QString& path);
    // The file shown, or empty while the built-in picture shows.
    const QString& picturePath() const { return picturePath_; }
    QImage picture() const { return frameImage(); }

signals:
    // Every picture shown, in order; a blink shows ten.
    void pictureShown(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString picturePath_;
    QHash<QString, Frame> frames_;
};

} // namespace bramblet
