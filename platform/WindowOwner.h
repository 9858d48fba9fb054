// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace platform {

// The program's stay-on-top window (the buddy): the window every other window of the program
// belongs to. A shown one is preferred to a hidden one; popups and `except` never count. Null
// when the program has none.
QWidget* stayOnTopWindow(const QWidget* except = nullptr);

// Ties a dialog-type window to the program's stay-on-top window before it is shown, so that
// the window manager keeps it above that window and in its layer; nothing when there is no such
// window. The manager forgets the tie while the owner is hidden, so when the owner shows again
// its tied windows that are not modal are shown anew; a modal one would end its dialog.
void tieToStayOnTopWindow(QWidget* window);

} // namespace platform
