// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// The events the toolkit's own connection hears from one of its windows, less those this program
// keeps from it for a while. The toolkit chooses a window's events when it makes the window, so
// its choice is read once, on the first change asked for, and each change sends the choice less
// the events kept back: whoever keeps some back leaves the others' as they are.
// `toolkitChoice`, when given, is that choice as just read, which saves the round trip.
void toolkitHears(xcb_connection_t* xcb, std::uint32_t window, std::uint32_t events, bool on,
                  std::optional<std::uint32_t> toolkitChoice = {});

// The events of `window` kept from the toolkit now.
std::uint32_t eventsKeptFromToolkit(std::uint32_t window);

} // namespace platform
