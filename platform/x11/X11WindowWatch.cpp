// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11WindowWatch.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

constexpr std::uint32_t RootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr std::uint32_t TreeEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
// A window's titles and states. Its moves are its frame's, which the window manager also tells
// the window itself of, each time: heard there, every window dragged anywhere would wake us.
constexpr std::uint32_t WindowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
// The followed window's frame: its moves and sizes, and its going (a window manager that ends
// takes its frames with it); and what happens to the window inside it, where the server itself
// tells that the window went, left the frame or changed its size there.
constexpr std::uint32_t FrameEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
// A followed window that is its own frame.
constexpr std::uint32_t OwnFrameEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;

} // namespace

X11WindowWatch::X11WindowWatch(xcb_connection_t* xcb, xcb_window_t root, const EwmhAtoms& atoms)
    : xcb_(xcb), root_(root), activeWindow_(atoms._NET_ACTIVE_WINDOW), clientList_(atoms._NET_CLIENT_LIST),
      clientListStacking_(atoms._NET_CLIENT_LIST_STACKING),
      // WM_STATE: the window manager's word on a window it shows, minimises or lets go.
      windowProperties_{atoms._NET_WM_NAME,
                        atoms._NET_WM_STATE,
                        atoms._NET_WM_WINDOW_TYPE,
                        atoms._NET_FRAME_EXTENTS,
                        XCB_ATOM_WM_NAME,
                        XCB_ATOM_WM_TRANSIENT_FOR,
                        atoms.WM_STATE} {
    // The root announces the lists and the active window (its properties) and, until a list is
    // found, every window the window manager frames, moves, stacks, maps or unmaps (its children).
    select(root_, TreeEvents);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(xcb_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { catchUp(); });
    xcb_flush(xcb_);
}

X11WindowWatch::~X11WindowWatch() = default;

void X11WindowWatch::catchUp() {
    const std::uint64_t before = windowChanges_ + activeChanges_;
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
        handle(event);
        std::free(event);
    }
    // A broken connection announces nothing any more: every question goes to the server again.
    // Said once: whoever hears it asks again, and catching up there must not announce it anew.
    if (!broken_ && xcb_connection_has_error(xcb_)) {
        broken_ = true;
        ++windowChanges_, ++activeChanges_;
        aroundFollowed();
    }
    // Whoever hears of a change reads the desktop, which catches up again: what that finds is
    // read there and then, and is not announced from inside the announcement.
    if (windowChanges_ + activeChanges_ != before && changed_ && !announcing_) {
        announcing_ = true;
        changed_();
        announcing_ = false;
    }
}

void X11WindowWatch::handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
    case 0:
        // An error: a request about a window that has just gone. Its going is announced too.
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == root_) {
            if (e->atom == activeWindow_) {
                ++activeChanges_;
                aroundFollowed();
            } else if (e->atom == clientList_ || e->atom == clientListStacking_) {
                ++windowChanges_;
                aroundFollowed();
            }
        } else if (std::find(windowProperties_.begin(), windowProperties_.end(), e->atom) !=
                   windowProperties_.end()) {
            // Others (user time, icons, ...) change often and are read by nobody here.
            ++windowChanges_;
            if (e->window == followed_)
                aroundFollowed();
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
        configured(*reinterpret_cast<const xcb_configure_notify_event_t*>(event));
        break;
    case XCB_GRAVITY_NOTIFY:
        moved(reinterpret_cast<const xcb_gravity_notify_event_t*>(event)->window);
        break;
    case XCB_REPARENT_NOTIFY:
        // The followed window in another frame: that frame is looked up when it is next asked
        // about (X11Desktop::changesAround), and its moves are not the old one's.
        if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == followed_)
            leaveFrame();
        [[fallthrough]];
    case XCB_DESTROY_NOTIFY:
        // The followed window's frame gone: the window is in another one, or in none.
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == followedFrame_ &&
            followedFrame_ != followed_)
            leaveFrame();
        [[fallthrough]];
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        // A window came, went or was restacked: the active one and the lists may follow.
        ++windowChanges_;
        aroundFollowed();
        break;
    default:
        break;
    }
}

void X11WindowWatch::configured(const xcb_configure_notify_event_t& e) {
    // What a window manager sends a client of its own accord (a synthetic event) tells of a move
    // of the frame, which the server announces itself: to a follower it is no news.
    if (e.response_type & 0x80) {
        ++windowChanges_, ++placeChanges_;
        return;
    }
    if (e.window != followedFrame_ || !followedFrame_) {
        moved(e.window);
        return;
    }
    // The frame is a child of the root: its place is in root coordinates. Moved and as large as
    // before, it carries the window with it unchanged inside; anything else is measured again.
    ++windowChanges_, ++placeChanges_;
    const QRect now(e.x, e.y, e.width + 2 * e.border_width, e.height + 2 * e.border_width);
    const bool shiftOnly = frameNow_ && frameNow_->size() == now.size();
    frameNow_ = now;
    if (shiftOnly)
        ++followChanges_;
    else
        aroundFollowed();
}

void X11WindowWatch::moved(xcb_window_t window) {
    // A move or a new size; which window it is matters to a follower alone. On the root's
    // children (frames) `window` is the frame; on a watched window, the window.
    ++windowChanges_, ++placeChanges_;
    if (window == followed_ || window == followedFrame_)
        aroundFollowed();
}

void X11WindowWatch::aroundFollowed() {
    ++followChanges_, ++followReshapes_;
}

void X11WindowWatch::select(xcb_window_t window, std::uint32_t events) {
    xcb_change_window_attributes(xcb_, window, XCB_CW_EVENT_MASK, &events);
}

void X11WindowWatch::reselect(xcb_window_t window) {
    if (!window)
        return;
    std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
    if (watched_.count(window) || ownWatched_.count(window))
        events |= WindowEvents;
    // A window that is its own frame (or whose frame is not known) is heard for its moves, and
    // its going, itself.
    if (window == followedFrame_ && window != followed_)
        events |= FrameEvents;
    else if (window == followed_ && (window == followedFrame_ || !followedFrame_))
        events |= OwnFrameEvents;
    select(window, events);
}

void X11WindowWatch::walkTree(bool on) {
    if (on == walkingTree_)
        return;
    walkingTree_ = on;
    select(root_, on ? TreeEvents : RootEvents);
}

// The followed window's frame is heard no more (a watched window keeps its events), and what was
// known of it is forgotten.
void X11WindowWatch::leaveFrame() {
    const xcb_window_t frame = std::exchange(followedFrame_, 0);
    reselect(frame);
    if (frame != followed_)
        reselect(followed_);
    frameNow_.reset();
    measured_.reset();
}

void X11WindowWatch::follow(xcb_window_t window, xcb_window_t frame) {
    // The frame's own moves are what following it hears.
    leaveFrame();
    const xcb_window_t before = std::exchange(followed_, window);
    followedFrame_ = frame;
    for (const xcb_window_t w : {before, frame, window})
        reselect(w);
    aroundFollowed();
}

void X11WindowWatch::measuredFollowed(const QRect& outer, const QRect& frame, std::uint64_t reshapes) {
    measured_ = Measured{outer, frame, reshapes};
    frameNow_ = frame;
}

std::optional<QRect> X11WindowWatch::followedRect() const {
    if (!measured_ || measured_->reshapes != followReshapes_ || !frameNow_ ||
        frameNow_->size() != measured_->frame.size())
        return std::nullopt;
    return measured_->outer.translated(frameNow_->topLeft() - measured_->frame.topLeft());
}

void X11WindowWatch::watch(xcb_window_t window) {
    if (!window || !watched_.insert(window).second)
        return;
    reselect(window);
}

void X11WindowWatch::watchOnly(const std::vector<xcb_window_t>& current,
                               const std::vector<xcb_window_t>& own) {
    // A window left is heard no more; the followed window's frame stays heard.
    auto leaveAllBut = [this](std::unordered_set<xcb_window_t>& heard,
                              const std::vector<xcb_window_t>& kept) {
        const std::unordered_set<xcb_window_t> keep(kept.begin(), kept.end());
        for (auto it = heard.begin(); it != heard.end();) {
            if (keep.count(*it)) {
                ++it;
                continue;
            }
            const xcb_window_t left = *it;
            it = heard.erase(it);
            reselect(left);
        }
    };
    leaveAllBut(watched_, current);
    leaveAllBut(ownWatched_, own);
    for (xcb_window_t w : current)
        watch(w);
    // Our own windows' titles and states count like anyone's.
    for (xcb_window_t w : own)
        if (w && !watched_.count(w) && ownWatched_.insert(w).second)
            reselect(w);
}

} // namespace platform
