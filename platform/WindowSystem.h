// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace platform {

// What the environment says about the desktop session a window program starts in.
struct SessionEnvironment {
    std::optional<std::string> display;        // DISPLAY
    std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
    std::optional<std::string> qtPlatform;     // QT_QPA_PLATFORM
    bool platformArgument = false;             // "-platform" given on the command line
};

// The window system a window program runs on. Positions, shapes and other programs' windows need
// X11, so the programs run on X11 (XWayland in a Wayland session) unless the user chose a
// platform of the toolkit.
struct WindowSystemChoice {
    enum class Kind {
        AsChosen,  // the user chose a platform: it is taken as it is
        X11,       // the X11 display named by DISPLAY
        NoDisplay, // X11 is needed and DISPLAY names none
    } kind;
    // The toolkit must be told to take X11 (its xcb platform) before it starts: on its own it
    // would take Wayland where WAYLAND_DISPLAY is set.
    bool askForXcb = false;
};

WindowSystemChoice chooseWindowSystem(const SessionEnvironment& environment);

// What a program says when it finds no X11 display: its name, and the DISPLAY it saw
// (unset, empty, or set to a display that could not be opened).
std::string noX11DisplayMessage(const std::string& program, const SessionEnvironment& environment);

} // namespace platform
