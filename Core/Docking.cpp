// SPDX-License-Identifier: GPL-3.0-or-later
#include "Behaviours.h"

#include "FrmMain.h"
#include "MdlMain.h"
#include "OwnWindows.h"

#include "platform/Desktop.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace mallowkin {

namespace {

// The top edge of the monitor that holds `point` (the followed window's middle); of the primary
// where none does.
int monitorTopAt(QPoint point) {
    const std::vector<QRect> monitors = platform::Desktop::get().monitors();
    for (const QRect& monitor : monitors)
        if (monitor.contains(point))
            return monitor.top();
    return monitors.empty() ? 0 : monitors.front().top();
}

} // namespace

void MdlMain::LockToWindow() {
    reportingErrors(QStringLiteral("Lock to window"), [] {
        platform::Desktop& desktop = platform::Desktop::get();
        const platform::WindowId h = desktop.foregroundWindow();
        if (h == 0)
            return;
        const platform::WindowId updater = FindWindowByTitle(QStringLiteral("*Mallowkin Updater*"), false);
        if (h == updater)
            return;
        switch (ownWindow(h)) {
        case OwnWindow::Buddy:
        case OwnWindow::About:
        case OwnWindow::Select:
        case OwnWindow::Settings:
        case OwnWindow::Menu:
            return;
        default:
            break;
        }
        // A window that closed since it was reported active has no rectangle: stay put until
        // the next tick finds the new foreground window.
        const std::optional<QRect> r = desktop.windowRect(h);
        if (!r)
            return;
        FrmMain& frm = frmMain();
        const double left = r->left() * double(TwipsPerPixel);
        double top = r->top() * double(TwipsPerPixel) - frm.heightTwips() + DockHeight;
        // No room above the window (it is maximised, tiled, or put at the top of its monitor):
        // the buddy stands inside it at its top edge, whole on the screen, rather than half
        // above the monitor where the guard that keeps it on the screen would pull it down and
        // the next tick put it back.
        const int monitorTop = monitorTopAt(r->center());
        if (top < monitorTop * double(TwipsPerPixel))
            top = std::max(r->top(), monitorTop) * double(TwipsPerPixel);
        // Ten times a second: only a real change moves the window.
        if (left != frm.leftTwips() || top != frm.topTwips())
            frm.moveTwips(left, top);
    });
}

void FrmMain::Tmr_WindowDock_Timer() {
    if (MdlMain::DockFree)
        return;
    if (MdlMain::DockActive) {
        platform::Desktop& desktop = platform::Desktop::get();
        const platform::WindowId followed = desktop.foregroundWindow();
        const std::uint64_t heard = desktop.changesAround(followed);
        MdlMain::LockToWindow();
        dockPlacedAt_ = place();
        // The desktop told of no change around the followed window while this tick read it: the
        // buddy is where that desktop puts it, and every tick after it would find the same and
        // do nothing, until the desktop announces a change around that window or someone else
        // moves or resizes the buddy, and both wake the tick. One move of the window is one
        // tick and one move of the buddy.
        if (desktop.foregroundWindow() == followed && desktop.changesAround(followed) == heard) {
            dockFollowed_ = followed;
            dockHeard_ = heard;
            Tmr_WindowDock.setParked(true);
        }
    }
}

void FrmMain::desktopChanged() {
    platform::Desktop& desktop = platform::Desktop::get();
    if (Tmr_Error.parked() && desktop.monitors() != guardMonitors_)
        wakeGuard();
    // Only a parked tick waits for news; a running one reads the desktop at its next tick.
    if (Tmr_WindowDock.parked() && desktop.changesAround(dockFollowed_) != dockHeard_)
        refreshDockTick();
}

// The tick's handler does nothing while the buddy is free or docked without Active: then it
// asks for no ticks at all, and the idle buddy is not woken ten times a second for nothing.
// Woken by news, it looks at once, while the program is awake for the news anyway: a move of the
// followed window is one wake-up of the buddy, not that and another for the tick.
void FrmMain::refreshDockTick() {
    if (MdlMain::DockFree || !MdlMain::DockActive)
        Tmr_WindowDock.setParked(true);
    else
        Tmr_WindowDock.wakeNow();
}

void MdlMain::DockingChanged() {
    if (frmMainLoaded())
        frmMain().refreshDockTick();
}

} // namespace mallowkin
