#include "X11Desktop.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

struct X11Desktop::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    int screen = 0;
    xcb_window_t root = 0;

    ~Connection() {
        if (xcb) {
            xcb_ewmh_connection_wipe(&ewmh);
            xcb_disconnect(xcb);
        }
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
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(c->xcb, &c->ewmh);
    if (!xcb_ewmh_init_atoms_replies(&c->ewmh, cookies, nullptr)) {
        xcb_disconnect(c->xcb);
        c->xcb = nullptr;
        return nullptr;
    }
    c->root = c->ewmh.screens[c->screen]->root;
    conn_ = std::move(c);
    return conn_.get();
}

namespace {

// The replies of one window, asked for all at once and collected afterwards.
struct Pending {
    xcb_window_t window;
    xcb_get_property_cookie_t netName, wmName, state, type, transient;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t extents;
};

bool hasAtom(const xcb_atom_t* atoms, std::uint32_t n, xcb_atom_t wanted) {
    return std::find(atoms, atoms + n, wanted) != atoms + n;
}

} // namespace

std::vector<DesktopWindow> X11Desktop::topLevelWindows() {
    std::vector<DesktopWindow> result;
    Connection* c = connection();
    if (!c)
        return result;
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_stacking_reply(&c->ewmh, xcb_ewmh_get_client_list_stacking(&c->ewmh, c->screen),
                                                 &list, nullptr))
        return result;
    // The stacking list runs bottom to top; the enumeration order is topmost first.
    std::vector<xcb_window_t> windows(list.windows, list.windows + list.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&list);
    std::reverse(windows.begin(), windows.end());

    std::vector<Pending> pending;
    pending.reserve(windows.size());
    for (xcb_window_t w : windows) {
        pending.push_back({w, xcb_ewmh_get_wm_name(&c->ewmh, w), xcb_icccm_get_wm_name(c->xcb, w),
                           xcb_ewmh_get_wm_state(&c->ewmh, w), xcb_ewmh_get_wm_window_type(&c->ewmh, w),
                           xcb_icccm_get_wm_transient_for(c->xcb, w), xcb_get_window_attributes(c->xcb, w),
                           xcb_get_geometry(c->xcb, w), xcb_translate_coordinates(c->xcb, w, c->root, 0, 0),
                           xcb_ewmh_get_frame_extents(&c->ewmh, w)});
    }
    xcb_ewmh_connection_t& e = c->ewmh;
    for (Pending& p : pending) {
        DesktopWindow win;
        win.id = p.window;

        xcb_ewmh_get_utf8_strings_reply_t utf8;
        if (xcb_ewmh_get_wm_name_reply(&e, p.netName, &utf8, nullptr)) {
            win.title = QString::fromUtf8(utf8.strings, static_cast<int>(utf8.strings_len));
            xcb_ewmh_get_utf8_strings_reply_wipe(&utf8);
        }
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
        xcb_ewmh_get_atoms_reply_t atoms;
        if (xcb_ewmh_get_wm_state_reply(&e, p.state, &atoms, nullptr)) {
            hidden = hasAtom(atoms.atoms, atoms.atoms_len, e._NET_WM_STATE_HIDDEN);
            skipTaskbar = hasAtom(atoms.atoms, atoms.atoms_len, e._NET_WM_STATE_SKIP_TASKBAR);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        bool normalType = true;
        if (xcb_ewmh_get_wm_window_type_reply(&e, p.type, &atoms, nullptr)) {
            if (atoms.atoms_len > 0)
                normalType = atoms.atoms[0] == e._NET_WM_WINDOW_TYPE_NORMAL ||
                             atoms.atoms[0] == e._NET_WM_WINDOW_TYPE_DIALOG;
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        win.toolWindow = skipTaskbar || !normalType;
        win.appWindow = !win.toolWindow;

        xcb_window_t transient = 0;
        if (xcb_icccm_get_wm_transient_for_reply(c->xcb, p.transient, &transient, nullptr))
            win.owner = transient;

        if (auto* attr = xcb_get_window_attributes_reply(c->xcb, p.attributes, nullptr)) {
            // A minimised window is unmapped but still counts as shown.
            win.visible = attr->map_state == XCB_MAP_STATE_VIEWABLE || hidden;
            std::free(attr);
        }
        auto* geometry = xcb_get_geometry_reply(c->xcb, p.geometry, nullptr);
        auto* origin = xcb_translate_coordinates_reply(c->xcb, p.origin, nullptr);
        if (geometry && origin)
            win.rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        xcb_ewmh_get_extents_reply_t extents;
        if (xcb_ewmh_get_frame_extents_reply(&e, p.extents, &extents, nullptr))
            win.rect.adjust(-static_cast<int>(extents.left), -static_cast<int>(extents.top),
                            static_cast<int>(extents.right), static_cast<int>(extents.bottom));
        result.push_back(win);
    }
    // X11 counts device pixels; the programs work in logical ones.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    if (ratio != 1.0) {
        for (DesktopWindow& w : result)
            w.rect = QRectF(QPointF(w.rect.topLeft()) / ratio, QSizeF(w.rect.size()) / ratio).toRect();
    }
    return result;
}

WindowId X11Desktop::foregroundWindow() {
    Connection* c = connection();
    if (!c)
        return 0;
    xcb_window_t active = 0;
    if (!xcb_ewmh_get_active_window_reply(&c->ewmh, xcb_ewmh_get_active_window(&c->ewmh, c->screen), &active,
                                          nullptr))
        return 0;
    return active;
}

bool X11Desktop::mouseButtonDown() {
    Connection* c = connection();
    if (!c)
        return false;
    auto* reply = xcb_query_pointer_reply(c->xcb, xcb_query_pointer(c->xcb, c->root), nullptr);
    if (!reply)
        return false;
    const bool down = reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
    std::free(reply);
    return down;
}

void X11Desktop::keepOffTaskList(WindowId window) {
    Connection* c = connection();
    if (!c || !window)
        return;
    // Set on the unmapped window, the window manager reads it when the window is first mapped;
    // Qt keeps states it does not know when it adds its own.
    const xcb_atom_t states[] = {c->ewmh._NET_WM_STATE_SKIP_TASKBAR, c->ewmh._NET_WM_STATE_SKIP_PAGER};
    xcb_change_property(c->xcb, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), c->ewmh._NET_WM_STATE,
                        XCB_ATOM_ATOM, 32, 2, states);
    // A round trip, so the property is there before Qt's connection maps the window.
    std::free(xcb_get_input_focus_reply(c->xcb, xcb_get_input_focus(c->xcb), nullptr));
}

QSize X11Desktop::screenSize() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return {};
}

} // namespace platform
