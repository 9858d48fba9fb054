#pragma once

namespace platform {

// Run by every window program's main() before it makes its QApplication. Chooses the window
// system (WindowSystem.h); where that is X11, checks that the display opens. When there is no
// X11 display it says so on standard error, naming the DISPLAY it saw, and returns false: the
// program then ends with status 1 rather than in the toolkit's abort. Where the toolkit must be
// asked for X11, `argc` and `argv` are replaced by a copy that asks for it ("-platform xcb"), so
// that programs started from this one keep the user's environment.
bool openX11Session(const char* program, int& argc, char**& argv);

} // namespace platform
