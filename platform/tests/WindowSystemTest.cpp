// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

using platform::chooseWindowSystem;
using platform::SessionEnvironment;
using Kind = platform::WindowSystemChoice::Kind;

// Each environment holds, in order, the display, the Wayland display, the chosen platform and
// whether a platform came on the command line. A non-empty display with no choice gives X11 and
// asks for xcb. Choosing xcb gives X11 without asking. Any other choice is taken as chosen even
// with no display. An empty choice counts as none. A missing or empty display otherwise gives
// NoDisplay.
TEST(WindowSystem, X11UnlessTheUserChoseAPlatform) {
    const std::optional<std::string> unset;
    struct Case {
        const char* what;
        SessionEnvironment environment;
        Kind kind;
        bool askForXcb;
    } cases[] = {
        {"an X11 session", {":0", unset, unset}, Kind::X11, true},
        {"a Wayland session with XWayland", {":1", "wayland-0", unset}, Kind::X11, true},
        {"xcb chosen", {":1", "wayland-0", "xcb"}, Kind::X11, false},
        {"Wayland chosen", {":1", "wayland-0", "wayland"}, Kind::AsChosen, false},
        {"offscreen chosen, no display", {unset, unset, "offscreen"}, Kind::AsChosen, false},
        {"a platform on the command line", {unset, "wayland-0", unset, true}, Kind::AsChosen, false},
        {"an empty choice is none", {":0", unset, ""}, Kind::X11, true},
        {"a Wayland session without XWayland", {unset, "wayland-0", unset}, Kind::NoDisplay, false},
        {"no display at all", {unset, unset, unset}, Kind::NoDisplay, false},
        {"an empty DISPLAY", {"", unset, unset}, Kind::NoDisplay, false},
        {"xcb chosen without a display", {unset, unset, "xcb"}, Kind::NoDisplay, false},
    };
    for (const auto& c : cases) {
        const auto choice = chooseWindowSystem(c.environment);
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        EXPECT_EQ(choice.askForXcb, c.askForXcb) << c.what;
    }
}

// The program name and the common start are fixed. The ending says whether DISPLAY is unset or
// empty, names WAYLAND_DISPLAY when it is set alone, and quotes a set DISPLAY that cannot be
// opened.
TEST(WindowSystem, TheMessageNamesTheDisplaySeen) {
    const std::optional<std::string> unset;
    struct Case {
        SessionEnvironment environment;
        const char* said;
    } cases[] = {
        {{unset, unset, unset},
         "Builder needs an X11 display (on a Wayland session, XWayland provides one), but DISPLAY is not "
         "set."},
        {{"", unset, unset},
         "Builder needs an X11 display (on a Wayland session, XWayland provides one), but DISPLAY is empty."},
        {{unset, "wayland-1", unset},
         "Builder needs an X11 display (on a Wayland session, XWayland provides one), but DISPLAY is not "
         "set: "
         "this Wayland session (WAYLAND_DISPLAY=\"wayland-1\") runs without XWayland."},
        {{":7", "wayland-1", unset},
         "Builder needs an X11 display (on a Wayland session, XWayland provides one), but the display "
         "DISPLAY=\":7\" cannot be opened."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::noX11DisplayMessage("Builder", c.environment), c.said);
}
