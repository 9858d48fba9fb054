// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmGarden.h"

#include "FrmMain.h"

namespace mallowkin {

// The garden window is a borderless tool window sized from twips, 4680 by 3195, which gives 312 by
// 213 pixels.
FrmGarden::FrmGarden() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmGarden"));
    setFixedSize(4680 / TwipsPerPixel, 3195 / TwipsPerPixel);
}

} // namespace mallowkin
