// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

// Qt follows the monitors of the X server (RandR) as they come and go, in logical pixels.
std::vector<QRect> X11Desktop::monitors() {
    std::vector<QRect> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        result.push_back(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            result.push_back(screen->geometry());
    return result;
}

} // namespace platform
