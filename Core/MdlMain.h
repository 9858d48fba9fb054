// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NightHours.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QIcon;
class QWidget;

namespace mallowkin {

class FrmMain;

// The runtime's one code module: program-wide state, start-up and shutdown, and the routines
// every window shares. MdlMain.cpp holds the state and the buddy window; the routines are kept
// in files by what they do: Startup.cpp (start-up and the entrance), BuddyUnpacking.cpp (the
// module run and the removal of its files), Shutdown.cpp, SettingsAppliers.cpp, BuddySound.cpp,
// ErrorReport.cpp and WindowState.cpp (the tray icon, the time of day and sleep).
namespace MdlMain {

// Something the docking tick depends on has changed: runs the tick again when it can act and
// parks it while it cannot (Docking.cpp).
void DockingChanged();

// A value the docking tick depends on: read and written as the plain value it holds, and every
// write tells the tick, so that no change of docking can leave it parked or running wrongly.
template <class T> class DockState {
public:
    constexpr DockState(T value) : value_(value) {}
    DockState& operator=(T value) {
        value_ = value;
        DockingChanged();
        return *this;
    }
    DockState& operator=(const DockState& other) { return *this = other.value_; }
    operator T() const { return value_; }

private:
    T value_;
};

// Program-wide state; it lives for the whole run.
inline bool DebugMode = false;
inline QString BuddyExeName;
inline std::uint32_t StartTick = 0;
inline bool SoundOn = true;
inline DockState<bool> DockFree = true;
inline DockState<bool> DockActive = false;
inline bool WindowMonOn = false;
inline bool GardenOn = false;
inline DockState<std::int32_t> DockHeight = 0;
inline std::int32_t ShutDownDelay = 0;
inline QStringList BuddyWords;
inline bool Asleep = false;
// When the buddy sleeps: Misc/SleepTime and Misc/WakeTime, read at start-up and set by Options.
inline NightHours NightTime;
inline bool Animating = false;
// Set once ShutdownBuddy has begun: a second close request during its wait changes nothing.
inline bool ShuttingDown = false;

// The application name in the settings store and the source of reported errors.
inline const QString AppName = QStringLiteral("Mallowkin");

// The buddy module used while none is stored, and again after the stored one failed to start.
inline const QString DefaultBuddy = QStringLiteral("Ravenelle.exe");

// What start-up takes from a buddy's description.
struct BuddyLook {
    float timeTop = 0, timeLeft = 0; // the clock label's place, in pixels
    std::int32_t dockHeight = 0;     // twips
    std::int32_t shutDownDelay = 0;  // ms
    QStringList words;
    bool fliesIn = false; // [Info] FlyIn is exactly "True"
    float widthTwips = 0, heightTwips = 0;
};

// The entry point; also run again when the previous buddy comes back after a failed change.
// `commandLine` is the program's arguments as one text. Starts the stored module; when that
// is not the default one and cannot start, the report that ends the program also stores the
// default again, so that the next start works.
void Startup(const QString& commandLine);
// Run before the toolkit is set up, which takes about as long as a buddy takes to unpack: starts
// the stored module unpacking, and Startup then waits for that run instead of starting its own.
// Only when Startup is sure to start that same module first: this is the one instance, "remove"
// is not asked for and the stored name is a plain module name. Anything else, a fault included,
// is left to Startup, which meets and reports it where it always has.
void UnpackAhead(const QString& commandLine);
// Startup with `module` in place of the stored one, after the user picked another buddy. The
// part that fails for a file that is no buddy (StartBuddy) throws to the caller, with the
// running buddy window untouched (its asset tree may hold the failed module's files, though);
// once it has passed, `module` is stored and the rest runs as Startup's.
void StartupWith(const QString& commandLine, const QString& module);
// Reads the module of that plain name in the Buddies folder whole and checks it as the Extractor
// does while it unpacks (every picture decoded, every record within its bounds), writing
// nothing, so that a module that cannot become the buddy is refused before anything changes.
// A module that is no Builder module (a program, run as it is) is not looked into. Throws
// VbError naming the module and, for a damaged one, the record, its slot and its file.
void CheckBuddyModule(const QString& module);
// Starts `module` to unpack its buddy, reads the description and decodes the pictures that
// start-up shows. Throws VbError when any of it fails.
BuddyLook StartBuddy(const QString& module);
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

// The time-of-day word; puts the buddy to sleep during `NightTime` and wakes it otherwise.
QString GetTime();
// 0 puts the buddy to sleep, any other value wakes it.
void Active(std::int16_t awake);

// The program's icon: the buddy window, the tray and every other window carry it.
QIcon ProgramIcon();
// Gives the buddy's window and every later window the program icon, the first time only.
void CarryProgramIcon();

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
