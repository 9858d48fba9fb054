// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogPlace.h"

#include "BuddyWindow.h"

#include "platform/Desktop.h"
#include "platform/Monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace buddywindow {

QPoint centredIn(const QRect& area, QSize size) {
    // Halved room rather than QRect::center, which lies half a pixel up and left of the middle.
    return area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

QRect dialogArea(const std::vector<QRect>& monitors, const QRect& buddy) {
    const QRect monitor = buddy.isNull() ? QRect() : platform::monitorOf(monitors, buddy);
    if (monitor.isNull()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        return primary ? primary->availableGeometry() : QRect();
    }
    // The toolkit knows what panels take of its screens; a monitor it sees otherwise is taken
    // whole.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry() == monitor)
            return screen->availableGeometry();
    }
    return monitor;
}

QPoint dialogPlace(const QWidget* buddy, QSize size) {
    const auto* buddyWindow = dynamic_cast<const BuddyWindow*>(buddy);
    const QRect buddyRect = buddyWindow ? buddyWindow->placeRect() : buddy ? buddy->frameGeometry() : QRect();
    return centredIn(dialogArea(platform::Desktop::get().monitors(), buddyRect), size);
}

} // namespace buddywindow
