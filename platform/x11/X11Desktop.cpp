// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Desktop.h"

#include "EwmhAtoms.h"
#include "X11WindowWatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

namespace platform {

struct X11Desktop::Connection {
    xcb_connection_t* xcb = nullptr;
    EwmhAtoms atoms;
    int screen = 0;
    xcb_window_t root = 0;

    // What was read last, in device pixels, and the watch's count of changes when it was read:
    // the ticks ask ten times a second, and a desktop where nothing happened is answered from
    // here without a round trip.
    static constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();
    std::unique_ptr<X11WindowWatch> watch;
    std::uint64_t listRead = Never, activeRead = Never;
    std::vector<DesktopWindow> windows;
    xcb_window_t active = 0;

    ~Connection() {
        watch.reset();
        if (xcb)
            xcb_disconnect(xcb);
    }
};

X11Desktop::X11Desktop() = default;
X11Desktop::~X11Desktop() = default;

X11Desktop::Connection* X11Desktop::connection() {
    if (tried_)
        return conn_.get();
    tried_ = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto c = std::make_unique<Connection>();
    c->xcb = xcb_connect(nullptr, &c->screen);
    if (!c->xcb || xcb_connection_has_error(c->xcb)) {
        if (c->xcb)
            xcb_disconnect(c->xcb);
        c->xcb = nullptr;
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c->xcb));
    for (int i = 0; i < c->screen && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return nullptr;
    c->root = screens.data->root;
    c->atoms = EwmhAtoms::intern(c->xcb);
    c->watch = std::make_unique<X11WindowWatch>(c->xcb, c->root, c->atoms);
    c->watch->onChange([this] { announce(); });
    conn_ = std::move(c);
    return conn_.get();
}

namespace {

// The replies of one window, asked for all at once and collected afterwards.
struct Pending {
    xcb_window_t window;
    xcb_get_property_cookie_t netName, wmName, state, type, transient;
    xcb_get_window_attributes_cookie_t attributes;
};

// The three replies that make a window's outer rectangle.
struct PendingRect {
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t extents;
};

bool hasAtom(const std::vector<std::uint32_t>& atoms, xcb_atom_t wanted) {
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// Asks for the whole of a window's property, of the type given.
xcb_get_property_cookie_t askProperty(xcb_connection_t* xcb, xcb_window_t w, xcb_atom_t property,
                                      xcb_atom_t type) {
    return xcb_get_property(xcb, 0, w, property, type, 0, std::numeric_limits<std::uint32_t>::max() / 4);
}

// The 32-bit items of a property asked for with askProperty; nothing when the window has gone or
// its property is missing or of another type or item size.
std::optional<std::vector<std::uint32_t>> items32(xcb_connection_t* xcb, xcb_get_property_cookie_t asked,
                                                  xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(xcb, asked, nullptr);
    std::optional<std::vector<std::uint32_t>> items;
    if (reply && reply->type == type && reply->format == 32) {
        const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        items.emplace(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

// The text of a property asked for with askProperty, in UTF-8; nothing as for items32.
std::optional<QString> utf8Text(xcb_connection_t* xcb, xcb_get_property_cookie_t asked, xcb_atom_t utf8) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(xcb, asked, nullptr);
    std::optional<QString> text;
    if (reply && reply->type == utf8 && reply->format == 8)
        text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}

PendingRect askRect(xcb_connection_t* xcb, const EwmhAtoms& atoms, xcb_window_t root, xcb_window_t w) {
    return {xcb_get_geometry(xcb, w), xcb_translate_coordinates(xcb, w, root, 0, 0),
            askProperty(xcb, w, atoms._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL)};
}

// The client area in root coordinates grown by the frame the window manager put around it;
// nothing when the window has gone. Always collects every reply, so none is left queued.
std::optional<QRect> collectRect(xcb_connection_t* xcb, const PendingRect& p) {
    auto* geometry = xcb_get_geometry_reply(xcb, p.geometry, nullptr);
    auto* origin = xcb_translate_coordinates_reply(xcb, p.origin, nullptr);
    // Left, right, top, bottom.
    const std::optional<std::vector<std::uint32_t>> extents = items32(xcb, p.extents, XCB_ATOM_CARDINAL);
    std::optional<QRect> rect;
    if (geometry && origin) {
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        if (extents && extents->size() >= 4)
            rect->adjust(-static_cast<int>((*extents)[0]), -static_cast<int>((*extents)[2]),
                         static_cast<int>((*extents)[1]), static_cast<int>((*extents)[3]));
    }
    std::free(geometry);
    std::free(origin);
    return rect;
}

// The programs' top-level windows where the window manager lists none (weston's keeps no
// _NET_CLIENT_LIST): the root's children, topmost first, each one that a manager has given a
// state (WM_STATE) itself, or else such a window among its own children, the client in a frame.
std::vector<xcb_window_t> clientsInTree(xcb_connection_t* xcb, xcb_window_t root, xcb_atom_t state) {
    std::vector<xcb_window_t> clients;
    auto children = [xcb](xcb_window_t w) {
        std::vector<xcb_window_t> list;
        if (auto* tree = xcb_query_tree_reply(xcb, xcb_query_tree(xcb, w), nullptr)) {
            const xcb_window_t* first = xcb_query_tree_children(tree);
            list.assign(first, first + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return list;
    };
    auto managed = [xcb, state](xcb_window_t w) {
        if (state == XCB_ATOM_NONE)
            return false;
        auto* reply = xcb_get_property_reply(xcb, xcb_get_property(xcb, 0, w, state, state, 0, 0), nullptr);
        const bool found = reply && reply->type == state;
        std::free(reply);
        return found;
    };
    std::vector<xcb_window_t> top = children(root);
    // The server lists them lowest first.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (managed(*it)) {
            clients.push_back(*it);
            continue;
        }
        for (xcb_window_t inner : children(*it))
            if (managed(inner)) {
                clients.push_back(inner);
                break;
            }
    }
    return clients;
}

// X11 counts device pixels; the programs work in logical ones.
QRect logical(const QRect& device) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    if (ratio == 1.0)
        return device;
    return QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toRect();
}

// Splits the listed windows into other programs' and this program's own. Our own tell this
// program of their moves themselves, and following those here would wake it for each of them.
std::pair<std::vector<xcb_window_t>, std::vector<xcb_window_t>>
othersAndOwn(const std::vector<xcb_window_t>& windows) {
    const QWindowList own = QGuiApplication::allWindows();
    std::pair<std::vector<xcb_window_t>, std::vector<xcb_window_t>> split;
    for (xcb_window_t w : windows) {
        const bool ours = std::any_of(own.begin(), own.end(),
                                      [w](const QWindow* o) { return o->handle() && o->winId() == w; });
        (ours ? split.second : split.first).push_back(w);
    }
    return split;
}

// The root's child that holds `w` (its frame), or `w` itself; a round trip for each level.
xcb_window_t frameOf(xcb_connection_t* xcb, xcb_window_t root, xcb_window_t w) {
    for (int depth = 0; w && depth < 8; ++depth) {
        auto* tree = xcb_query_tree_reply(xcb, xcb_query_tree(xcb, w), nullptr);
        if (!tree)
            return w;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return w;
        w = parent;
    }
    return w;
}

} // namespace

void X11Desktop::announce() {
    if (changed_)
        changed_();
}

std::vector<DesktopWindow> X11Desktop::topLevelWindows() {
    std::vector<DesktopWindow> result;
    Connection* c = connection();
    if (!c)
        return result;
    // Requests about a window that has just gone fail; their errors land in the event queue with
    // what the server announced, and are read with it.
    c->watch->catchUp();
    // Windows that merely moved are the same windows with the same titles and states.
    if (c->listRead == c->watch->listChanges())
        return c->windows;
    const EwmhAtoms& e = c->atoms;
    const std::uint64_t listed = c->watch->listChanges();
    // Topmost first, as the system enumerates windows: the stacking list read backwards. A
    // window manager without it still has the plain list, oldest first.
    std::vector<xcb_window_t> windows;
    if (auto stacking =
            items32(c->xcb, askProperty(c->xcb, c->root, e._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW),
                    XCB_ATOM_WINDOW)) {
        windows.assign(stacking->rbegin(), stacking->rend());
        c->watch->walkTree(false);
    } else if (auto list = items32(c->xcb, askProperty(c->xcb, c->root, e._NET_CLIENT_LIST, XCB_ATOM_WINDOW),
                                   XCB_ATOM_WINDOW)) {
        windows = std::move(*list);
        c->watch->walkTree(false);
    } else {
        c->watch->walkTree(true);
        windows = clientsInTree(c->xcb, c->root, e.WM_STATE);
    }
    // Heard from before anything of them is read, so that a change made meanwhile is not missed.
    const auto [others, own] = othersAndOwn(windows);
    c->watch->watchOnly(others, own);

    // Every request of the scan goes out before the first reply is read: one round trip, not
    // one per property.
    std::vector<Pending> pending;
    pending.reserve(windows.size());
    for (xcb_window_t w : windows) {
        pending.push_back({w, askProperty(c->xcb, w, e._NET_WM_NAME, e.UTF8_STRING),
                           xcb_icccm_get_wm_name(c->xcb, w),
                           askProperty(c->xcb, w, e._NET_WM_STATE, XCB_ATOM_ATOM),
                           askProperty(c->xcb, w, e._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM),
                           xcb_icccm_get_wm_transient_for(c->xcb, w), xcb_get_window_attributes(c->xcb, w)});
    }
    result.reserve(pending.size());
    for (Pending& p : pending) {
        DesktopWindow win;
        win.id = p.window;

        if (std::optional<QString> name = utf8Text(c->xcb, p.netName, e.UTF8_STRING))
            win.title = std::move(*name);
        xcb_icccm_get_text_property_reply_t text;
        if (xcb_icccm_get_wm_name_reply(c->xcb, p.wmName, &text, nullptr)) {
            // Older programs name their windows only here.
            if (win.title.isEmpty())
                win.title = QString::fromLocal8Bit(text.name, static_cast<int>(text.name_len));
            xcb_icccm_get_text_property_reply_wipe(&text);
        }
        int nul = win.title.indexOf(QChar(0));
        if (nul >= 0)
            win.title.truncate(nul);

        bool hidden = false, skipTaskbar = false;
        if (auto states = items32(c->xcb, p.state, XCB_ATOM_ATOM)) {
            hidden = hasAtom(*states, e._NET_WM_STATE_HIDDEN);
            skipTaskbar = hasAtom(*states, e._NET_WM_STATE_SKIP_TASKBAR);
        }
        // The first type is the one the window prefers.
        xcb_atom_t type = XCB_ATOM_NONE;
        if (auto types = items32(c->xcb, p.type, XCB_ATOM_ATOM); types && !types->empty())
            type = types->front();
        xcb_window_t transient = XCB_WINDOW_NONE;
        if (xcb_icccm_get_wm_transient_for_reply(c->xcb, p.transient, &transient, nullptr) &&
            transient != c->root)
            win.owner = transient;
        // Palettes, tool bars, torn-off menus, splash screens and panels, and whatever asks to be
        // left out of the task list, are the tool windows of this desktop.
        const xcb_atom_t toolTypes[] = {e._NET_WM_WINDOW_TYPE_UTILITY, e._NET_WM_WINDOW_TYPE_TOOLBAR,
                                        e._NET_WM_WINDOW_TYPE_MENU, e._NET_WM_WINDOW_TYPE_SPLASH,
                                        e._NET_WM_WINDOW_TYPE_DOCK};
        win.toolWindow =
            skipTaskbar || std::find(std::begin(toolTypes), std::end(toolTypes), type) != std::end(toolTypes);
        // A normal window gets its own task-list entry, owned or not; an untyped window counts as
        // normal unless it is transient for another, which makes it a dialog.
        const bool normal = type == e._NET_WM_WINDOW_TYPE_NORMAL || (type == XCB_ATOM_NONE && !transient);
        win.appWindow = normal && !win.toolWindow;

        auto* attr = xcb_get_window_attributes_reply(c->xcb, p.attributes, nullptr);
        // A window that closed during the scan is left out.
        if (!attr)
            continue;
        // A minimised window is unmapped and marked hidden: not shown.
        win.visible = attr->map_state == XCB_MAP_STATE_VIEWABLE && !hidden;
        std::free(attr);
        result.push_back(std::move(win));
    }
    c->windows = result;
    c->listRead = listed;
    c->watch->catchUp();
    return result;
}

std::optional<QRect> X11Desktop::windowRect(WindowId window) {
    Connection* c = connection();
    if (!c || !window)
        return std::nullopt;
    const auto w = static_cast<xcb_window_t>(window);
    c->watch->catchUp();
    // The followed window, moved with its frame as the server told: the docking tick asks for it
    // at every move of it, and gets it without a round trip.
    const bool followed = w == c->watch->followed();
    if (followed) {
        if (const std::optional<QRect> shifted = c->watch->followedRect())
            return logical(*shifted);
    }
    const std::uint64_t reshapes = c->watch->followReshapes();
    c->watch->watch(w);
    const PendingRect asked = askRect(c->xcb, c->atoms, c->root, w);
    // The frame read with it, at the same moment: its later moves shift the rectangle.
    const xcb_window_t frame = followed ? c->watch->followedFrame() : 0;
    std::optional<xcb_get_geometry_cookie_t> frameAsked;
    if (frame)
        frameAsked = xcb_get_geometry(c->xcb, frame);
    const std::optional<QRect> rect = collectRect(c->xcb, asked);
    std::optional<QRect> frameRect;
    if (frameAsked) {
        if (auto* g = xcb_get_geometry_reply(c->xcb, *frameAsked, nullptr)) {
            frameRect = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            std::free(g);
        }
    }
    // What was announced up to the replies is older than they are: read before noting them.
    c->watch->catchUp();
    if (!rect)
        return std::nullopt;
    if (frameRect)
        c->watch->measuredFollowed(*rect, *frameRect, reshapes);
    return logical(*rect);
}

WindowId X11Desktop::foregroundWindow() {
    Connection* c = connection();
    if (!c)
        return 0;
    c->watch->catchUp();
    if (c->activeRead == c->watch->activeChanges())
        return c->active;
    const std::uint64_t changes = c->watch->activeChanges();
    const auto listed = items32(
        c->xcb, askProperty(c->xcb, c->root, c->atoms._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW), XCB_ATOM_WINDOW);
    const xcb_window_t active = listed && !listed->empty() ? listed->front() : 0;
    c->active = active;
    c->activeRead = changes;
    // Events that came in with the reply wait in xcb's queue, where the socket's notifier does
    // not see them: read them now, so that nobody waits for a change that has already come.
    c->watch->catchUp();
    return active;
}

bool X11Desktop::mouseButtonDown() {
    Connection* c = connection();
    if (!c)
        return false;
    auto* reply = xcb_query_pointer_reply(c->xcb, xcb_query_pointer(c->xcb, c->root), nullptr);
    c->watch->catchUp();
    if (!reply)
        return false;
    const bool down = reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
    std::free(reply);
    return down;
}

void X11Desktop::setCompanionHints(WindowId window) {
    // On the toolkit's own connection, the one that maps the window: set on the unmapped window,
    // the window manager reads it when the window is first mapped. Qt keeps states it does not
    // know when it adds its own.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* xcb = x11 ? x11->connection() : nullptr;
    if (!xcb || !window)
        return;
    if (!ownAtoms_)
        ownAtoms_ = std::make_unique<EwmhAtoms>(EwmhAtoms::intern(xcb));
    const EwmhAtoms& a = *ownAtoms_;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_atom_t states[] = {a._NET_WM_STATE_SKIP_TASKBAR, a._NET_WM_STATE_SKIP_PAGER,
                                 a._NET_WM_STATE_STICKY};
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, a._NET_WM_STATE, XCB_ATOM_ATOM, 32, 3, states);
    // On every workspace: the managers that keep workspaces read this one at the map.
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, a._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 32, 1,
                        &everyDesktop);
    // A utility window, as the toolkit makes a tool window, but not one made transient for the
    // toolkit's leader window, which is never mapped: mutter warns of such a window at every
    // map. A normal window that takes no focus is one mutter marks as demanding attention and
    // stacks below the active window.
    if (auto types =
            items32(xcb, askProperty(xcb, id, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM), XCB_ATOM_ATOM)) {
        if (std::find(types->begin(), types->end(), a._NET_WM_WINDOW_TYPE_UTILITY) == types->end()) {
            types->insert(types->begin(), a._NET_WM_WINDOW_TYPE_UTILITY);
            xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(types->size()), types->data());
        }
    }
    // The toolkit offers to take the focus when the manager asks (WM_TAKE_FOCUS). With it gone,
    // and the window's hints saying it wants no input, the window takes no input at all, which
    // every manager honours: i3 and sway make it neither focused nor active on a click or at
    // its map, and mutter and KWin do not mark it as demanding attention for the focus it did
    // not get.
    if (auto listed = items32(xcb, askProperty(xcb, id, a.WM_PROTOCOLS, XCB_ATOM_ATOM), XCB_ATOM_ATOM)) {
        std::vector<std::uint32_t> protocols;
        for (std::uint32_t p : *listed)
            if (p != a.WM_TAKE_FOCUS)
                protocols.push_back(p);
        if (protocols.size() != listed->size())
            xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, a.WM_PROTOCOLS, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(protocols.size()), protocols.data());
    }
    xcb_flush(xcb);
}

std::uint64_t X11Desktop::changes() {
    Connection* c = connection();
    // Without a display nothing is ever reported, and nothing can change.
    if (!c)
        return 0;
    c->watch->catchUp();
    return c->watch->windowChanges() + c->watch->activeChanges() + monitorChanges_;
}

std::uint64_t X11Desktop::changesAround(WindowId window) {
    Connection* c = connection();
    if (!c)
        return 0;
    const auto w = static_cast<xcb_window_t>(window);
    if (c->watch->followed() != w || (w && !c->watch->followedFrame())) {
        // Heard from before its frame is looked up, so that a change made meanwhile counts.
        c->watch->watch(w);
        c->watch->follow(w, w ? frameOf(c->xcb, c->root, w) : 0);
    }
    c->watch->catchUp();
    return c->watch->followChanges() + monitorChanges_;
}

void X11Desktop::onChanges(std::function<void()> changed) {
    changed_ = std::move(changed);
    if (watchingMonitors_ || !qGuiApp)
        return;
    // Qt follows the monitors (RandR); each change of them is one of the desktop's.
    watchingMonitors_ = true;
    auto screenChanged = [this] {
        ++monitorChanges_;
        announce();
    };
    auto watchScreen = [this, screenChanged](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, qGuiApp, screenChanged);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp,
                     [watchScreen, screenChanged](QScreen* s) {
                         watchScreen(s);
                         screenChanged();
                     });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, screenChanged);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, screenChanged);
}

} // namespace platform
