// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Keeps the ALSA library's own error lines ("ALSA lib confmisc.c:855:(parse_card) cannot find
// card '0'", eight of them on a machine without a sound card) off standard error: they tell a
// user nothing the program does not say itself. ALSA prints them through one handler of the
// process, which SDL never sets; this sets it to one that drops them, before SDL opens ALSA.
// The library is the one SDL loads later (one copy per process), and it stays loaded, so the
// handler holds for the life of the process. Does nothing where ALSA is not installed.
void quietAlsaErrors();

} // namespace platform
