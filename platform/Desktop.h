// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// A window handle as the desktop knows it; 0 is no window.
using WindowId = std::uint64_t;

// One top-level window of the desktop, with what the programs look at.
struct DesktopWindow {
    WindowId id = 0;
    QString title;
    bool visible = false;    // shown: mapped, and not minimised
    WindowId parent = 0;     // a window it is embedded in (none for ordinary top-level windows)
    WindowId owner = 0;      // the window it belongs to (transient for), 0 when none
    bool toolWindow = false; // a palette, panel or other window kept off the task list
    bool appWindow = false;  // asks for an entry in the task list even when owned
};

// The desktop and the other programs' windows on it.
class Desktop : public Service<Desktop> {
public:
    // Every top-level window, topmost first (the order in which the system enumerates them).
    // Where each one is, is windowRect's to tell: a window that merely moves changes nothing here.
    virtual std::vector<DesktopWindow> topLevelWindows() = 0;
    // The window that has the input focus on the desktop; 0 when none.
    virtual WindowId foregroundWindow() = 0;
    // The outer rectangle of one window, frame included, in logical screen pixels; nothing when
    // there is no such window (any more).
    virtual std::optional<QRect> windowRect(WindowId window) = 0;
    // Every monitor's rectangle in logical pixels, the primary first. The desktop is their
    // union, which may have gaps where monitors of different sizes meet.
    virtual std::vector<QRect> monitors() = 0;
    // Whether any mouse button is held down now, wherever the pointer is (also during a move
    // that the window manager runs).
    virtual bool mouseButtonDown() = 0;
    // Makes one of our windows a companion's, one that goes along with its user rather than
    // being worked in: out of the task list and the pager, on every workspace, and never given
    // the keyboard focus (nor made the active window) by the window manager, at its first show
    // or on a click. Call after it has a window id and before it is first shown.
    virtual void setCompanionHints(WindowId window) = 0;

    // A count that moves whenever what topLevelWindows, foregroundWindow, windowRect and monitors
    // report may have changed: a window opened, closed, moved, resized, shown, hidden or renamed, or
    // another one came to the foreground. While it stands still they answer as before. A
    // desktop that cannot tell moves it on every call.
    virtual std::uint64_t changes() = 0;
    // The same, narrowed to what following `window` reads: a count that moves whenever the
    // active window, the list or order of the windows, the monitors or `window`'s own rectangle,
    // state or title may have changed, and stands still while other windows (our own among them)
    // merely move. Asking about another window than last time moves it. 0 follows no window.
    virtual std::uint64_t changesAround(WindowId window) = 0;
    // Calls `changed` each time one of the counts moves, as soon as the desktop hears of it: from the
    // event loop, or from inside one of the calls above. It should only take note; one
    // listener at a time, an empty function for none.
    virtual void onChanges(std::function<void()> changed) = 0;
};

} // namespace platform
