// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RealPlatform.h"

#include "../WindowSystem.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::optional<std::string> variable(const char* name) {
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

// The display opens and has the screen DISPLAY names (":0.5" reaches the server of ":0", whose
// screen 5 may not exist; the toolkit aborts on such a screen instead of saying so).
bool displayOpens(const std::string& display) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    const bool opened = xcb_connection_has_error(connection) == 0 && screen >= 0 &&
                        screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return opened;
}

bool isPlatformArgument(const char* argument) {
    return std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0;
}

} // namespace

bool openX11Session(const char* program, int& argc, char**& argv) {
    SessionEnvironment environment{variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
                                   variable("QT_QPA_PLATFORM")};
    for (int i = 1; i < argc; ++i)
        environment.platformArgument = environment.platformArgument || isPlatformArgument(argv[i]);

    const WindowSystemChoice choice = chooseWindowSystem(environment);
    using Kind = WindowSystemChoice::Kind;
    if (choice.kind == Kind::AsChosen)
        return true;
    if (choice.kind == Kind::NoDisplay || !displayOpens(*environment.display)) {
        std::fprintf(stderr, "%s\n", noX11DisplayMessage(program, environment).c_str());
        return false;
    }
    if (choice.askForXcb) {
        // The toolkit keeps pointers into the argument vector for the program's whole life.
        static std::vector<char*> arguments;
        static char platformOption[] = "-platform";
        static char xcb[] = "xcb";
        arguments.assign(argv, argv + argc);
        arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), {platformOption, xcb});
        arguments.push_back(nullptr);
        argc = static_cast<int>(arguments.size()) - 1;
        argv = arguments.data();
    }
    return true;
}

} // namespace platform
