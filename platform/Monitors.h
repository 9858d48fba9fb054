// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <vector>

namespace platform {

// The monitor a window stands on, from the monitors' rectangles (the primary first): the one
// that holds the window's centre; when none does (the window lies in a gap between monitors, or
// partly off the desktop), the one it overlaps most; when it overlaps none (its monitor was
// removed), the primary. A null rectangle when there is no monitor at all.
QRect monitorOf(const std::vector<QRect>& monitors, const QRect& window);

} // namespace platform
