// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TitleList.h"

#include "platform/Desktop.h"

#include <cstdint>

namespace mallowkin::MdlMain {

// One blink: the ten frames of the standing or sitting set, 50 ms each, ending on the rest
// frame. Reports as "Blink".
void Blink();
// One breath: five frames, 500 ms each; the posture is chosen anew for every frame. Reports as
// "Breathe".
void Breathe();

// Fills `list` with the titles of the application windows, in enumeration order, each item
// holding its window's id; returns the number of items.
std::int16_t ListTopLevelWindows(TitleList& list);
// One step of the listing; always true, so that every window is looked at.
bool CollectWindowTitle(const platform::DesktopWindow& window, TitleList& list);

// Seats the buddy on the top edge of the foreground window. Reports as "Lock to window".
void LockToWindow();

} // namespace mallowkin::MdlMain
