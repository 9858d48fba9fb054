#pragma once

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace mallowkin {

class FrmMain;

// The runtime's one code module: program-wide state, start-up and shutdown, and the routines
// every window shares.
namespace MdlMain {

// Program-wide state; it lives for the whole run.
inline bool DebugMode = false;
inline QString BuddyExeName;
inline std::uint32_t StartTick = 0;
inline bool SoundOn = true;
inline bool DockFree = true;
inline bool DockActive = false;
inline bool WindowMonOn = false;
inline bool GardenOn = false;
inline std::int32_t DockHeight = 0;
inline std::int32_t ShutDownDelay = 0;
inline QStringList BuddyWords;
inline bool Asleep = false;
inline bool Animating = false;
// Set once ShutdownBuddy has begun: a second close request during its wait changes nothing.
inline bool ShuttingDown = false;

// The application name in the settings store and the source of reported errors.
inline const QString AppName = QStringLiteral("Mallowkin");

// The entry point; also run again after the user picks another buddy. `commandLine` is the
// program's arguments as one text.
void Startup(const QString& commandLine);
// Runs when the buddy window is unloaded; ends the program.
[[noreturn]] void ShutdownBuddy();
void FlyIn();
void WaitMs(std::int32_t ms);

void ApplyFloat(bool on);
void ApplyFlyIn(bool on);
void ApplyChime(bool on);

void RemoveBuddyFiles();
void WriteErrorLog(bool isError, double number, const QString& source, const QString& description,
                   const QString& helpContext, const QString& procedureName);
void UpdateIconTray(std::int16_t mode);
void PlaySound(const QString& name, const QString& folder);
void StopSound(const QString& name, const QString& folder);

// The time-of-day word; puts the buddy to sleep at night and wakes it otherwise.
QString GetTime();
// 0 puts the buddy to sleep, any other value wakes it.
void Active(std::int16_t awake);

// The buddy window, loaded on first use (its load event runs then).
FrmMain& frmMain();
bool frmMainLoaded();

// The tray tooltip's 64-character field for the time-of-day word given.
QString trayTooltipField(const QString& timeWord);
// The user's general date-and-time form ("12/16/2026 3:04:05 PM" in the US).
QString generalDate(const QDateTime& when);

// The buddy's context menu, popped up at a screen position; returns when the menu has closed
// and its command has run. The menu window installs it; until then nothing pops up.
inline std::function<void(QPoint)> showContextMenu;
// Unloaders of the other windows, called by ShutdownBuddy in this order after the buddy window:
// about, menu, selection and settings window. Each window fills its own when it exists.
inline std::function<void()> unloadFrmAbout, unloadFrmMenu, unloadFrmSelect, unloadFrmSettings;

// Back to the state before any start-up; for tests, which run many start-ups in one process.
void resetForTests();

} // namespace MdlMain

// The error-handler pattern of a reporting procedure: runs `body`; an error raised in it is
// written to the report under `procedureName`, which ends the program.
void reportingErrors(const QString& procedureName, const std::function<void()>& body);

} // namespace mallowkin
