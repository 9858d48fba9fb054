// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystem.h"

namespace platform {

namespace {
// A value counts as given only when it is set and not empty, so an empty DISPLAY or
// QT_QPA_PLATFORM is treated like an unset one.
bool given(const std::optional<std::string>& value) {
    return value && !value->empty();
}
} // namespace

// A "-platform" argument or any given QT_QPA_PLATFORM other than "xcb" leaves the choice to the
// user; otherwise X11 is needed and DISPLAY must name a display. For example, unset
// QT_QPA_PLATFORM with DISPLAY=":0" gives X11 with askForXcb true, while "xcb" gives X11 without
// asking again.
WindowSystemChoice chooseWindowSystem(const SessionEnvironment& environment) {
    using Kind = WindowSystemChoice::Kind;
    const bool xcbChosen = given(environment.qtPlatform) && *environment.qtPlatform == "xcb";
    if (environment.platformArgument || (given(environment.qtPlatform) && !xcbChosen))
        return {Kind::AsChosen, false};
    if (!given(environment.display))
        return {Kind::NoDisplay, false};
    return {Kind::X11, !xcbChosen};
}

std::string noX11DisplayMessage(const std::string& program, const SessionEnvironment& environment) {
    std::string text = program + " needs an X11 display (on a Wayland session, XWayland provides one), but ";
    // A given DISPLAY that reaches this message could not be opened; otherwise the text tells an
    // unset DISPLAY from an empty one.
    if (given(environment.display))
        return text + "the display DISPLAY=\"" + *environment.display + "\" cannot be opened.";
    text += environment.display ? "DISPLAY is empty" : "DISPLAY is not set";
    if (given(environment.waylandDisplay))
        text += ": this Wayland session (WAYLAND_DISPLAY=\"" + *environment.waylandDisplay +
                "\") runs without XWayland";
    return text + ".";
}

} // namespace platform
