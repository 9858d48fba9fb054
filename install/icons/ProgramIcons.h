// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>

namespace icons {

enum class Program { Mallowkin, Builder, Bramblet };

// The program's icon from the shared set, with every size drawn for it (16 and 22 pixels from
// the simplified drawing), so that a tray or a title bar picks a size drawn for it rather than a
// scaled one. The same pictures the launcher and the menus show.
QIcon programIcon(Program program);

// The sizes drawn, smallest first.
QList<int> drawnSizes();

} // namespace icons
