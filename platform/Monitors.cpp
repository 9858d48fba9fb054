// SPDX-License-Identifier: GPL-3.0-or-later
#include "Monitors.h"

namespace platform {

QRect monitorOf(const std::vector<QRect>& monitors, const QRect& window) {
    if (monitors.empty())
        return {};
    const QPoint centre = window.center();
    // The first monitor that holds the centre wins, so where rectangles overlap the earlier one is
    // chosen.
    for (const QRect& monitor : monitors)
        if (monitor.contains(centre))
            return monitor;
    QRect best = monitors.front();
    // Starting at 0, only a real overlap displaces the primary; a window touching no monitor keeps
    // it.
    long long bestArea = 0;
    for (const QRect& monitor : monitors) {
        const QRect common = monitor & window;
        // The product is taken in long long so that large rectangles cannot overflow an int.
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > bestArea) {
            best = monitor;
            bestArea = area;
        }
    }
    return best;
}

} // namespace platform
