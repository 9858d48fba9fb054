// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QWidget;

namespace buddywindow {

// Moves the top-level window `window` with the pointer until the left button is up, and returns
// then; `pressedAt` is where the button went down, in screen coordinates. Returns at once when
// the button is already up. The program moves the window itself: a move handed to the window
// manager loses a release that comes before the manager has taken the pointer, and the window
// then follows the pointer with no button held until the next click.
void dragWindow(QWidget* window, QPoint pressedAt);

// Whether a pointer that went down at `pressedAt` and is now at `now` has moved far enough for a
// drag (the desktop's drag distance); anything less is a click.
bool pastDragDistance(QPoint pressedAt, QPoint now);

} // namespace buddywindow
