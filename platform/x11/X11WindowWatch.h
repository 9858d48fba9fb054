// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EwmhAtoms.h"

#include <QRect>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // The part of followChanges that is not a move of the followed window's frame alone: what
    // changes the followed window's rectangle otherwise than by shifting it.
    std::uint64_t followReshapes() const { return followReshapes_; }
    // Counts the changes of `window` and of `frame` (the root's child that holds it) as
    // followChanges from now on, in place of the window followed before.
    void follow(xcb_window_t window, xcb_window_t frame);
    xcb_window_t followed() const { return followed_; }
    // The root's child that holds the followed window; 0 once that window has been reparented,
    // until it is followed again.
    xcb_window_t followedFrame() const { return followedFrame_; }
    // Takes note of the followed window's outer rectangle and its frame's, read together when
    // followReshapes stood at `reshapes` (root coordinates, device pixels).
    void measuredFollowed(const QRect& outer, const QRect& frame, std::uint64_t reshapes);
    // The followed window's outer rectangle without asking the server: the one last measured,
    // shifted as far as its frame has moved since. Nothing when it was never measured, or when
    // anything but a move of the frame alone has happened to it since.
    std::optional<QRect> followedRect() const;
    // Called whenever catching up has moved a counter, also when a caller catches up.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // Whether the windows are found by walking the root's children (a window manager that keeps
    // no list of them): then every child's coming, going and moving is heard from the root, as
    // it is until this is first said. With a list, the root's properties tell what a scan
    // needs, and the moves of every window on the desktop, our own among them, wake nobody.
    void walkTree(bool on);

    // Follows a window's titles and states from now on; windows that are not in `current` any
    // more are left. Send this before reading the window, so that a change made meanwhile is
    // heard. Our own windows (`own`) likewise.
    void watchOnly(const std::vector<xcb_window_t>& current, const std::vector<xcb_window_t>& own);
    void watch(xcb_window_t window);
    bool watching(xcb_window_t window) const { return watched_.count(window) != 0; }

private:
    void handle(const xcb_generic_event_t* event);
    void configured(const xcb_configure_notify_event_t& event);
    void moved(xcb_window_t window);
    void aroundFollowed();
    void leaveFrame();
    void select(xcb_window_t window, std::uint32_t events);
    // Chooses the events `window` is heard for from what it is here: watched, our own, the
    // followed window or its frame.
    void reselect(xcb_window_t window);

    xcb_connection_t* xcb_;
    xcb_window_t root_;
    xcb_atom_t activeWindow_, clientList_, clientListStacking_;
    // The properties of a window that a scan reads.
    std::vector<xcb_atom_t> windowProperties_;
    std::unordered_set<xcb_window_t> watched_, ownWatched_;
    std::uint64_t activeChanges_ = 0, windowChanges_ = 0, placeChanges_ = 0, followChanges_ = 0;
    std::uint64_t followReshapes_ = 0;
    xcb_window_t followed_ = 0, followedFrame_ = 0;
    // The followed window's frame where the server last announced it, and the rectangles
    // measured last with the count of reshapes they were asked at.
    std::optional<QRect> frameNow_;
    struct Measured {
        QRect outer, frame;
        std::uint64_t reshapes;
    };
    std::optional<Measured> measured_;
    std::function<void()> changed_;
    // The connection broke: that is announced once, as the last change there is.
    bool broken_ = false;
    bool announcing_ = false;
    bool walkingTree_ = true;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
