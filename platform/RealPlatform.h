// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Run by every window program's main() before it makes its QApplication. Chooses the window
// system (WindowSystem.h); where that is X11, checks that the display opens and has the screen
// DISPLAY names. When there is no such X11 display it says so on standard error, naming the
// DISPLAY it saw, and returns false: the program then ends with status 1 rather than in the
// toolkit's abort. Where the toolkit must be asked for X11, `argc` and `argv` are replaced by a
// copy that asks for it ("-platform xcb"), so that programs started from this one keep the
// user's environment.
bool openX11Session(const char* program, int& argc, char**& argv);

// Installs the real backend of the services that work before the QApplication exists (processes
// and settings), unless installed already. For work a program starts while the toolkit sets up.
void installEarlyPlatform();

// Installs the real backend of every platform service not installed yet. Called once by each
// program's main(), after the QApplication exists.
void installRealPlatform();

} // namespace platform
