// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Starts `command` (a null-terminated argument list, looked up in PATH) and prints, on one line,
// its process id and the milliseconds from the start until its window titled `title` was mapped
// and until that window first showed a picture. The program is left running. Returns 0, or 1
// when no picture came within 30 s.
int timeFirstFrame(const std::string& title, char** command);

// Moves `window` to x, y as a program moves its own window, and prints the milliseconds until
// the window `buddy` has followed it: its left edge on the moved window's outer left edge.
// Returns 1 when that has not happened within 10 s.
int timeFollow(unsigned long window, unsigned long buddy, int x, int y);
