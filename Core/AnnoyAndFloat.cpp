// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/Desktop.h"
#include "platform/Monitors.h"
#include "platform/Random.h"

#include <cmath>
#include <exception>
#include <optional>

namespace mallowkin {

namespace {

// The guard and the float carry on with their next step whatever one step runs into.
template <class Step> void ignoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The edges of the monitor the buddy stands on, in twips; nothing without a monitor.
struct ScreenTwips {
    double left = 0, top = 0, right = 0, bottom = 0;
};

std::optional<ScreenTwips> screenTwips(const FrmMain& frm) {
    const QRect monitor = platform::monitorOf(platform::Desktop::get().monitors(), frm.placeRect());
    if (monitor.isNull())
        return std::nullopt;
    const double t = TwipsPerPixel;
    return ScreenTwips{monitor.x() * t, monitor.y() * t, (monitor.x() + monitor.width()) * t,
                       (monitor.y() + monitor.height()) * t};
}

// A minimised buddy comes straight back, and says so.
void restoreIfMinimised(FrmMain& frm) {
    if (!frm.isMinimized())
        return;
    frm.setWindowState(frm.windowState() & ~Qt::WindowMinimized);
    frm.show();
    MdlMain::PlaySound(QStringLiteral("ANNOY"), QStringLiteral("None"));
}

// Pulls whatever of the buddy has left the monitor it stands on back onto it.
void keepOnMonitor(FrmMain& frm) {
    const std::optional<ScreenTwips> screen = screenTwips(frm);
    if (!screen)
        return;
    ignoringFailure([&] {
        if (frm.leftTwips() < screen->left)
            frm.moveTwips(screen->left + 2, frm.topTwips());
    });
    ignoringFailure([&] {
        const float room = static_cast<float>(screen->right - frm.widthTwips());
        if (room < frm.leftTwips())
            frm.moveTwips(room, frm.topTwips());
    });
    ignoringFailure([&] {
        if (frm.topTwips() < screen->top)
            frm.moveTwips(frm.leftTwips(), screen->top + 2);
    });
    ignoringFailure([&] {
        const float room = static_cast<float>(screen->bottom - frm.heightTwips());
        if (room < frm.topTwips())
            frm.moveTwips(frm.leftTwips(), room);
    });
}

} // namespace

void FrmMain::Tmr_Error_Timer() {
    const bool minimised = isMinimized();
    const QPoint before = place();
    ignoringFailure([this] { restoreIfMinimised(*this); });
    // The whole window stays on the monitor it stands on.
    keepOnMonitor(*this);
    // The guard found the buddy shown and whole on its monitor: every look after this one would
    // find the same until the buddy moves, changes size or state, or the monitors change, and
    // each of these wakes it (FrmMain.cpp, Docking.cpp).
    if (!minimised && !isMinimized() && place() == before) {
        guardMonitors_ = platform::Desktop::get().monitors();
        Tmr_Error.setParked(true);
    }
}

void FrmMain::Tmr_Float_Timer() {
    platform::Random& random = platform::Random::get();
    ignoringFailure([&] { random.reseed(); });
    if (!MdlMain::DockFree || MdlMain::GardenOn)
        return;
    ignoringFailure([this] { restoreIfMinimised(*this); });
    int dx = 0, dy = 0;
    ignoringFailure([&] { dy = static_cast<int>(std::floor(random.next() * 50 - 25)); });
    ignoringFailure([&] { dx = static_cast<int>(std::floor(random.next() * 50 - 25)); });
    // The monitor it stood on before the drift, which the guard has kept it on.
    const std::optional<ScreenTwips> screen = screenTwips(*this);
    ignoringFailure([&] { moveTwips(leftTwips() + dx, topTwips() + dy); });
    // Only an edge that has left that monitor is caught here; the guard pulls in the rest.
    if (!screen)
        return;
    ignoringFailure([&] {
        if (leftTwips() < screen->left)
            moveTwips(screen->left + 2, topTwips());
    });
    ignoringFailure([&] {
        if (leftTwips() > screen->right)
            moveTwips(screen->right - widthTwips(), topTwips());
    });
    ignoringFailure([&] {
        if (topTwips() < screen->top)
            moveTwips(leftTwips(), screen->top + 2);
    });
    ignoringFailure([&] {
        if (topTwips() > screen->bottom)
            moveTwips(leftTwips(), screen->bottom - heightTwips());
    });
}

} // namespace mallowkin
