// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitEvents.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <unordered_map>

namespace platform {

namespace {

struct Choice {
    std::uint32_t toolkit; // the events the toolkit chose
    std::uint32_t kept;    // of those, the ones kept from it now
};

// By window. A window the toolkit makes anew has a new number; the few windows of a program
// leave few entries behind.
std::unordered_map<std::uint32_t, Choice>& choices() {
    static std::unordered_map<std::uint32_t, Choice> byWindow;
    return byWindow;
}

} // namespace

void toolkitHears(xcb_connection_t* xcb, std::uint32_t window, std::uint32_t events, bool on,
                  std::optional<std::uint32_t> toolkitChoice) {
    if (!xcb || !window)
        return;
    auto found = choices().find(window);
    if (found == choices().end()) {
        if (on)
            return; // nothing was kept from it
        if (!toolkitChoice) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(xcb, xcb_get_window_attributes(xcb, window), nullptr);
            if (!attributes)
                return;
            toolkitChoice = attributes->your_event_mask;
            std::free(attributes);
        }
        found = choices().emplace(window, Choice{*toolkitChoice, 0}).first;
    }
    Choice& choice = found->second;
    const std::uint32_t kept = on ? choice.kept & ~events : choice.kept | (events & choice.toolkit);
    if (kept == choice.kept)
        return;
    choice.kept = kept;
    const std::uint32_t mask = choice.toolkit & ~kept;
    xcb_change_window_attributes(xcb, window, XCB_CW_EVENT_MASK, &mask);
}

std::uint32_t eventsKeptFromToolkit(std::uint32_t window) {
    const auto found = choices().find(window);
    return found == choices().end() ? 0 : found->second.kept;
}

} // namespace platform
