// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the desktop tests:
//   mk_e2e_tool make-buddy FOLDER          writes the test buddy's asset tree and description
//   mk_e2e_tool close WINDOW               closes a window as the window manager's close
//                                          button does (WM_DELETE_WINDOW)
//   mk_e2e_tool minimal-window [TITLE [focus|no-focus [X Y]]]
//                                          a frameless, shaped Qt window doing nothing: the
//                                          yardstick for the buddy's idle cost; with no-focus,
//                                          one that takes no focus, shown without activating;
//                                          at X, Y when given
//   mk_e2e_tool first-frame TITLE PROGRAM [ARGS...]
//                                          starts a program and times its first picture
//   mk_e2e_tool follow WINDOW BUDDY X Y    moves a window and times the docked buddy following
//   mk_e2e_tool colour-window TITLE RRGGBB X Y W H
//                                          an ordinary window of one colour, asked for at X, Y
//   mk_e2e_tool selection-owner NAME       the window owning the selection NAME, in hex (0x0: none)
//   mk_e2e_tool watch-places TITLE W H SECONDS
//                                          every place a shown W x H window titled TITLE takes,
//                                          looked at every 2 ms, one "x,y" a line as it changes
//   mk_e2e_tool titles                     the window titles the buddy's title reactions read,
//                                          one a line
#include "Behaviours.h"
#include "TestBuddy.h"
#include "Timings.h"

#include "platform/RealPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What a window manager sends when its close button is pressed: WM_DELETE_WINDOW in a
// WM_PROTOCOLS message to the window itself. (openbox here does not act on _NET_CLOSE_WINDOW
// requests from other clients for this window, so the test speaks for it.)
int closeWindow(unsigned long window) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // Wait until the server has taken the request. A client that hangs up right after writing
    // loses what the server has not read yet: a busy server sees the hang-up first and drops
    // the connection with the request unread, so the window never hears of its close.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return 0;
}

int selectionOwner(const char* name) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_get_selection_owner_reply_t* owner =
        atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr) : nullptr;
    std::printf("0x%x\n", owner ? owner->owner : 0u);
    std::free(owner);
    std::free(atom);
    xcb_disconnect(c);
    return 0;
}

// The first shown W x H window titled `title` among the root's children and theirs, down to
// `depth` levels (a window manager's frame holds the client, in KWin's inside a wrapper), and
// its place on the screen.
bool findShown(xcb_connection_t* c, xcb_window_t root, const std::string& title, int w, int h, int& x, int& y,
               int depth = 3, xcb_window_t* found = nullptr) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // Every child's name and state asked at once: one round trip a level, so that a look takes
    // little time also on a busy machine, and a window that moves fast is seen at most places.
    std::vector<xcb_get_property_cookie_t> names;
    std::vector<xcb_get_window_attributes_cookie_t> states;
    for (int i = 0; i < count; ++i) {
        names.push_back(
            xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256));
        states.push_back(xcb_get_window_attributes(c, children[i]));
    }
    std::vector<bool> named(count), shown(count);
    for (int i = 0; i < count; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(c, names[i], nullptr);
        named[i] = name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                       xcb_get_property_value_length(name)) == title;
        std::free(name);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, states[i], nullptr);
        shown[i] = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    bool hit = false;
    for (int i = 0; i < count && !hit; ++i) {
        if (!shown[i])
            continue;
        if (named[i]) {
            xcb_get_geometry_reply_t* g =
                xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
            xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, children[i], g ? g->root : root, 0, 0), nullptr);
            if (g && t && g->width == w && g->height == h) {
                x = t->dst_x;
                y = t->dst_y;
                hit = true;
                if (found)
                    *found = children[i];
            }
            std::free(g);
            std::free(t);
        } else if (depth > 1) {
            hit = findShown(c, children[i], title, w, h, x, y, depth - 1, found);
        }
    }
    std::free(tree);
    return hit;
}

// Where a window found before is now, in one round trip; false once it is not shown any more.
bool placeOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, int& x, int& y) {
    const auto state = xcb_get_window_attributes(c, window);
    const auto at = xcb_translate_coordinates(c, window, root, 0, 0);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, state, nullptr);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(c, at, nullptr);
    const bool shown = attributes && t && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (shown) {
        x = t->dst_x;
        y = t->dst_y;
    }
    std::free(attributes);
    std::free(t);
    return shown;
}

int watchPlaces(const std::string& title, int w, int h, double seconds) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QElapsedTimer clock;
    clock.start();
    int lastX = 0, lastY = 0;
    bool seen = false;
    xcb_window_t window = 0;
    while (clock.elapsed() < seconds * 1000) {
        int x = 0, y = 0;
        // Found once, the window is looked at alone; searched for again when it is not shown.
        bool shown = window && placeOf(c, root, window, x, y);
        if (!shown) {
            window = 0;
            shown = findShown(c, root, title, w, h, x, y, 3, &window);
        }
        if (shown && (!seen || x != lastX || y != lastY)) {
            std::printf("%d,%d\n", x, y);
            std::fflush(stdout);
            lastX = x;
            lastY = y;
            seen = true;
        }
        QThread::msleep(2);
    }
    xcb_disconnect(c);
    return 0;
}

class MinimalWindow : public QWidget {
public:
    MinimalWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        image_ = testbuddy::frame(80, 60, 0);
        setGeometry(100, 100, 80, 60);
        setMask(QRegion(10, 10, 60, 40, QRegion::Ellipse));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

private:
    QImage image_;
};

// A plain window of one colour: what stands behind a see-through buddy, or what a buddy docks on.
class ColourWindow : public QWidget {
public:
    explicit ColourWindow(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

int listTitles(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installRealPlatform();
    mallowkin::TitleList list;
    mallowkin::MdlMain::ListTopLevelWindows(list);
    for (int i = 0; i < list.count(); ++i)
        std::printf("%s\n", list.item(i).title.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make-buddy" && argc == 3) {
        testbuddy::writeBuddy(argv[2]);
        return 0;
    }
    if (command == "close" && argc == 3)
        return closeWindow(std::strtoul(argv[2], nullptr, 0));
    if (command == "minimal-window") {
        QApplication app(argc, argv);
        MinimalWindow window;
        if (argc > 2)
            window.setWindowTitle(QString::fromLocal8Bit(argv[2]));
        if (argc > 3 && std::strcmp(argv[3], "no-focus") == 0) {
            window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
            window.setAttribute(Qt::WA_ShowWithoutActivating);
        }
        if (argc > 5)
            window.move(std::atoi(argv[4]), std::atoi(argv[5]));
        window.show();
        return QApplication::exec();
    }
    if (command == "colour-window" && argc == 8) {
        QApplication app(argc, argv);
        ColourWindow window(QColor(QString::fromLatin1("#") + QString::fromLatin1(argv[3])));
        window.setWindowTitle(QString::fromLocal8Bit(argv[2]));
        window.setGeometry(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
        window.show();
        return QApplication::exec();
    }
    if (command == "selection-owner" && argc == 3)
        return selectionOwner(argv[2]);
    if (command == "watch-places" && argc == 6)
        return watchPlaces(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]));
    if (command == "titles")
        return listTitles(argc, argv);
    if (command == "follow" && argc == 6)
        return timeFollow(std::strtoul(argv[2], nullptr, 0), std::strtoul(argv[3], nullptr, 0),
                          std::atoi(argv[4]), std::atoi(argv[5]));
    if (command == "first-frame" && argc >= 4)
        return timeFirstFrame(argv[2], argv + 3);
    std::fprintf(stderr, "usage: mk_e2e_tool make-buddy FOLDER | close WINDOW | minimal-window | "
                         "first-frame TITLE PROGRAM [ARGS...] | follow WINDOW BUDDY X Y | "
                         "colour-window TITLE RRGGBB X Y W H | selection-owner NAME | watch-places TITLE W H "
                         "SECONDS | titles\n");
    return 2;
}
