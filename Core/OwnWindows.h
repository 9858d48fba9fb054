// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Desktop.h"

namespace mallowkin {

// The program's own windows, as the behaviours tell them apart from other programs' windows.
enum class OwnWindow { None, Buddy, About, Menu, Select, Settings, Other };

// Which of our windows has the window id `handle` (a popup of a window counts as that window);
// None when it belongs to another program or when no such window is loaded.
OwnWindow ownWindow(platform::WindowId handle);

} // namespace mallowkin
