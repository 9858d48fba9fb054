// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EwmhAtoms.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class QSocketNotifier;

namespace platform {

// Tells, from the events the X server announces, whether what was read about the desktop's
// windows can have changed since: a desktop where nothing moved is answered from what was read
// last, without a round trip. Counters move: one when the active window changes, one when
// anything else a scan reads changes (the window lists, a watched window's place, size, mapping,
// title, state, type, owner or frame), and of these, one when only places and sizes changed.
// A third tells what following one window reads: the active window, the lists, a window that
// comes or goes, and that window's own changes (its frame's too), not other windows' moves.
// Events are read as they arrive, so none pile up while nobody asks.
class X11WindowWatch {
public:
    X11WindowWatch(xcb_connection_t* xcb, xcb_window_t root, const EwmhAtoms& atoms);
    ~X11WindowWatch();

    // Reads every event that has arrived. Call before comparing the counters.
    void catchUp();
    std::uint64_t activeChanges() const { return activeChanges_; }
    std::uint64_t windowChanges() const { return windowChanges_; }
    // The part of windowChanges that is not a place or size: a scan's list, titles and states.
    std::uint64_t listChanges() const { return windowChanges_ - placeChanges_; }
    std::uint64_t followChanges() const { return followChanges_; }
    // Counts the changes of `window` and of `frame` (the root's child that holds it) as
    // followChanges from now on, in place of the window followed before.
    void follow(xcb_window_t window, xcb_window_t frame);
    xcb_window_t followed() const { return followed_; }
    // Called whenever catching up has moved a counter, also when a caller catches up.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // Follows a window's own changes from now on; windows that are not in `current` any more
    // are left. Send this before reading the window, so that a change made meanwhile is heard.
    void watchOnly(const std::vector<xcb_window_t>& current);
    void watch(xcb_window_t window);
    bool watching(xcb_window_t window) const { return watched_.count(window) != 0; }

private:
    void handle(const xcb_generic_event_t* event);
    void moved(xcb_window_t window);

    xcb_connection_t* xcb_;
    xcb_window_t root_;
    xcb_atom_t activeWindow_, clientList_, clientListStacking_;
    // The properties of a window that a scan reads.
    std::vector<xcb_atom_t> windowProperties_;
    std::unordered_set<xcb_window_t> watched_;
    std::uint64_t activeChanges_ = 0, windowChanges_ = 0, placeChanges_ = 0, followChanges_ = 0;
    xcb_window_t followed_ = 0, followedFrame_ = 0;
    std::function<void()> changed_;
    // The connection broke: that is announced once, as the last change there is.
    bool broken_ = false;
    bool announcing_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
