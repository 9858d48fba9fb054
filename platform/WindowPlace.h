// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPoint;
class QWidget;

namespace platform {

// Moves a shown top-level window so that its own top-left corner (frame left out) comes to
// `topLeft`, in logical pixels, asking the window system for that move and nothing else: the
// toolkit's own move sends the window's size hints again with each one, which the window
// manager answers with news of its own, all for a window whose size stays. The toolkit hears of
// the new place when the window system announces it, a moment later: until then the window's
// pos() is the old one. Returns false, having done nothing, where it cannot: no X server, a
// scaled screen, a window not shown or minimised; the caller then moves it through the toolkit.
bool movePlaceOnly(QWidget* window, const QPoint& topLeft);

} // namespace platform
