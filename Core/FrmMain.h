// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FrameCache.h"
#include "TitleList.h"

#include "buddywindow/BuddyLabels.h"
#include "buddywindow/BuddyTimers.h"
#include "buddywindow/BuddyWindow.h"
#include "platform/Desktop.h"
#include "platform/Timer.h"

#include <QLabel>

#include <array>
#include <cstdint>
#include <utility>

namespace mallowkin {

// Window positions and sizes are kept in twips, 15 to a logical pixel.
inline constexpr int TwipsPerPixel = buddywindow::BuddyWindow::TwipsPerPixel;

using buddywindow::TitleLabel;

// The buddy window: the character on the desktop, in the see-through top-most buddy window. It
// carries the seven timers that drive the buddy's behaviour.
class FrmMain : public buddywindow::BuddyWindow, public buddywindow::BuddyTimers {
public:
    FrmMain();
    ~FrmMain() override;

    // Mouse buttons as the handlers number them.
    static constexpr int vbLeftButton = buddywindow::LeftButton;
    static constexpr int vbRightButton = buddywindow::RightButton;

    TitleLabel* lbl_title; // the drag handle and right-click target over the left part
    QLabel* LblTime;
    QWidget* Picture1; // hidden container of the timers' name labels
    TitleList List1;   // window titles of the last scan

    // The docking tick comes first in the window's control order; the other six are the buddies'
    // shared timers.
    platform::Timer Tmr_WindowDock{100, true, "1"};
    // Name and timer, in control order (the order of the debug log).
    std::array<NamedTimer, 7> timers();

    // Another start of the program asked for the buddy: shown again if a double click hid it,
    // and put above the other windows. The focus stays where it is.
    void comeForward();

    // Switches every timer tagged 1.
    void EnableTimers(bool on);
    // Lets the docking tick run while its handler can act (docked to the active window) and
    // parks it otherwise. Called by every change the tick depends on: the docking state, the
    // buddy's place and size, and the desktop's announcements.
    void refreshDockTick();
    // The desktop announced a change: the parked docking tick wakes when it concerns the window
    // it follows, the parked guard when the monitors changed.
    void desktopChanged();

    // Timer handlers. The behaviours they run are built on top of this window.
    void Tmr_WindowDock_Timer();
    void Tmr_Chime_Timer() override;
    void Tmr_Error_Timer() override;
    void Tmr_Float_Timer() override;
    void Tmr_Rnd_Timer() override;
    void Tmr_Breathe_Timer() override;
    void Tmr_Blink_Timer() override;

    // Event handlers.
    void Form_Load();
    [[noreturn]] void Form_Unload();
    void Form_MouseMove(int button, int shift, double x, double y);
    void lbl_title_MouseDown(int button);
    void lbl_title_DblClick();

    // The picture, drawn unscaled at the top-left corner; throws VbError 53/481.
    void setPicture(const QString& path);
    const QString& picturePath() const { return picturePath_; }
    QImage picture() const { return frameImage(); }
    const FrameCache& frames() const { return programFrames(); }

    platform::WindowId hWnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void placeChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Lets the guard look again at the buddy's place, state and monitor.
    void wakeGuard();

    QString picturePath_;
    // Where the docking tick last put the buddy (its own moves wake nobody), and the window it
    // followed with the desktop's count of changes around it when it parked.
    QPoint dockPlacedAt_{-1, -1};
    platform::WindowId dockFollowed_ = 0;
    std::uint64_t dockHeard_ = 0;
    // The monitors the guard saw when it parked.
    std::vector<QRect> guardMonitors_;
};

// Makes the window's pure green see-through; with `topAndParent` also keeps it above other
// windows and ties it to the taskbar window when there is one. Reports as "Translucent".
void Translucent(QWidget* window, bool topAndParent);
// Colour-key (flags 1) or whole-window alpha (flags 2) see-through; alpha must fit in a byte.
// Reports as "SetTranslucent".
void SetTranslucent(QWidget* window, QRgb colourKey, int alpha, std::uint8_t flags);

// The first shown top-level window, in enumeration order, whose title matches `pattern`
// ("*" stands for any run of characters); 0 when none.
platform::WindowId FindWindowByTitle(const QString& pattern, bool caseSensitive);
// One step of the search: false stops the enumeration.
bool MatchWindowTitle(const platform::DesktopWindow& window, bool caseSensitive);
// Whether `text` matches `pattern`, where "*" matches any run of characters (none included) and
// every other character matches itself.
bool matchesPattern(const QString& text, const QString& pattern);

} // namespace mallowkin
