// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace buddywindow {

// The top-left corner that centres a window of `size` in `area`.
QPoint centredIn(const QRect& area, QSize size);

// The area a buddy's dialog is centred in: the monitor the buddy (at `buddy`, a null rectangle
// without one) stands on among `monitors` (the primary first), less the panels when the
// toolkit knows that monitor as a screen; the primary screen's free area when there is no
// buddy or no monitor.
QRect dialogArea(const std::vector<QRect>& monitors, const QRect& buddy);

// Where a dialog of `size` opens: centred on the monitor where `buddy` stands (nothing: the
// primary), as the desktop's monitors are now.
QPoint dialogPlace(const QWidget* buddy, QSize size);

} // namespace buddywindow
