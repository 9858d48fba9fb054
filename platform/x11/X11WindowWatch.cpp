#include "X11WindowWatch.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace platform {

namespace {

constexpr std::uint32_t RootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr std::uint32_t WindowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

} // namespace

X11WindowWatch::X11WindowWatch(xcb_connection_t* xcb, xcb_window_t root) : xcb_(xcb), root_(root) {
    const char* names[] = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING",
                           "_NET_WM_NAME",       "_NET_WM_STATE",    "_NET_WM_WINDOW_TYPE",
                           "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(xcb_, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(xcb_, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    activeWindow_ = atoms[0];
    clientList_ = atoms[1];
    clientListStacking_ = atoms[2];
    windowProperties_ = {atoms[3], atoms[4], atoms[5], atoms[6], XCB_ATOM_WM_NAME, XCB_ATOM_WM_TRANSIENT_FOR};

    // The root announces the lists and the active window (its properties) and every window the
    // window manager frames, moves, stacks, maps or unmaps (its children).
    xcb_change_window_attributes(xcb_, root_, XCB_CW_EVENT_MASK, &RootEvents);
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
    if (xcb_connection_has_error(xcb_))
        ++windowChanges_, ++activeChanges_;
    if (windowChanges_ + activeChanges_ != before && changed_)
        changed_();
}

void X11WindowWatch::handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
    case 0:
        // An error: a request about a window that has just gone. Its going is announced too.
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == root_) {
            if (e->atom == activeWindow_)
                ++activeChanges_;
            else if (e->atom == clientList_ || e->atom == clientListStacking_)
                ++windowChanges_;
        } else if (std::find(windowProperties_.begin(), windowProperties_.end(), e->atom) !=
                   windowProperties_.end()) {
            // Others (user time, icons, ...) change often and are read by nobody here.
            ++windowChanges_;
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        ++windowChanges_;
        break;
    default:
        break;
    }
}

void X11WindowWatch::watch(xcb_window_t window) {
    if (!window || !watched_.insert(window).second)
        return;
    xcb_change_window_attributes(xcb_, window, XCB_CW_EVENT_MASK, &WindowEvents);
}

void X11WindowWatch::watchOnly(const std::vector<xcb_window_t>& current) {
    const std::unordered_set<xcb_window_t> keep(current.begin(), current.end());
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (keep.count(*it)) {
            ++it;
            continue;
        }
        constexpr std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(xcb_, *it, XCB_CW_EVENT_MASK, &none);
        it = watched_.erase(it);
    }
    for (xcb_window_t w : current)
        watch(w);
}

} // namespace platform
