// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace bramblet {

class FrmMain;
class FrmAbout;

// The program's one code module: start-up and shutdown, the tray icon and the routines the
// windows share.
namespace MdlMain {

// True while the buddy sleeps; written only by Active.
inline bool Asleep = false;
// Whether the hour is chimed: the Chime item's choice, which switching the timers on keeps.
inline bool ChimeOn = true;

// The application name in the settings store, the single-instance lock and the start-up list.
inline const QString AppName = QStringLiteral("Bramblet");

// The entry point.
void Startup();
// Runs when the buddy window unloads: wakes the buddy, saves its position, says goodbye.
void ShutdownBuddy();
// Unloads the buddy window (ShutdownBuddy runs), then the About window, and ends the program.
// Close in the menu and a close by the window manager both come here.
void CloseBuddy();

// Makes the window's pure green see-through and keeps it above other windows.
void Translucent(QWidget* window);
// Colour-key see-through (flags 1) or whole-window alpha (flags 2); a failure is shown in a
// message box and the program goes on.
void SetTranslucent(QWidget* window, QRgb colourKey, int alpha, std::uint8_t flags);

// 1 adds the tray icon, anything else refreshes its tooltip.
void UpdateIconTray(std::int16_t mode);
QString GetMood();
// The time-of-day word; at night it also works the Sleep command of the menu.
QString GetTime();
// 0 puts the buddy to sleep, any other value wakes it.
void Active(std::int16_t awake);
// Plays "/Sounds/<name>.wav" of the program folder, from its start.
void PlaySound(const QString& name);
// Blocks for `ms` milliseconds (the window does not respond), then handles the pending events
// once.
void PauseMs(std::int32_t ms);
// Switches the timers tagged "1"; the chime timer comes on only while ChimeOn.
void EnableTimers(bool on);
void ApplyFloat(bool on);
void ApplyChime(bool on);

// The windows, loaded on first use (their load handlers run then).
FrmMain& frmMain();
bool frmMainLoaded();
FrmAbout& frmAbout();
bool frmAboutLoaded();
void unloadFrmAbout();

// The tooltip as the tray's 64-character field holds it, for the two words given.
QString trayTipField(const QString& timeWord, const QString& mood);
// The path of the running program file.
QString programPath();

// Pops up `menu` at a screen position and returns when it has closed and its command has run.
// Tests replace it; by default the menu runs modally at the position.
inline std::function<void(QMenu&, QPoint)> popupMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };

// Back to the state before start-up; tests run many start-ups in one process.
void resetForTests();

} // namespace MdlMain

} // namespace bramblet
