// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPoint;
class QWidget;

namespace platform {

// Moves a shown top-level window so that its own top-left corner (frame left out) comes to
// `topLeft`, in logical pixels, asking the window system for that move and nothing else: the
// toolkit's own move sends the window's size hints again with each one, which the window
// manager answers with news of its own, all for a window whose size stays.
//
// The toolkit is not told of the move either: the window manager's word that the window has
// moved would wake it twice, and it would then ask the server for the window's frame again, two
// more wake-ups for each move of a window that follows another. From the first such move until
// toolkitHearsPlace(), the toolkit's copy of the window's place (pos(), geometry()) is the one
// it had, and the caller keeps the true one.
//
// Returns false, having done nothing, where it cannot: no X server, a scaled screen, a window
// not shown or minimised, a move onto another screen; the caller then moves it through the
// toolkit, having called toolkitHearsPlace() first.
bool movePlaceOnly(QWidget* window, const QPoint& topLeft);

// The toolkit hears of the window's place and size again, from the window system's next word on
// it. The caller then gives the toolkit the window's true place.
void toolkitHearsPlace(QWidget* window);

} // namespace platform
