// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatusMessages.h"

#include <QIcon>

namespace builder {

// The builder's pictures: the toolkit's standard icons where one fits, our own otherwise.
QIcon appIcon();
QIcon newIcon();
QIcon saveIcon();
QIcon openIcon();
QIcon compileIcon();
QIcon aboutIcon();
QIcon browseIcon();
QIcon helpIcon();
QIcon forumsIcon();
QIcon closeIcon();
QPixmap splashPicture();
// Image1 to Image6 of the status bar; a null icon for StatusIcon::None.
QIcon statusIcon(StatusIcon icon);

// The size of the status bar's pictures; the tool buttons' icons are two pixels smaller.
inline constexpr int IconSize = 16;

} // namespace builder
