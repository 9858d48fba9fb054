// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the desktop tests:
//   mk_e2e_tool make-buddy FOLDER          writes the test buddy's asset tree and description
//   mk_e2e_tool close WINDOW               closes a window as the window manager's close
//                                          button does (WM_DELETE_WINDOW)
//   mk_e2e_tool minimal-window [TITLE]     a frameless, shaped Qt window doing nothing: the
//                                          yardstick for the buddy's idle cost
//   mk_e2e_tool first-frame TITLE PROGRAM [ARGS...]
//                                          starts a program and times its first picture
//   mk_e2e_tool follow WINDOW BUDDY X Y    moves a window and times the docked buddy following
#include "TestBuddy.h"
#include "Timings.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
        window.show();
        return QApplication::exec();
    }
    if (command == "follow" && argc == 6)
        return timeFollow(std::strtoul(argv[2], nullptr, 0), std::strtoul(argv[3], nullptr, 0),
                          std::atoi(argv[4]), std::atoi(argv[5]));
    if (command == "first-frame" && argc >= 4)
        return timeFirstFrame(argv[2], argv + 3);
    std::fprintf(stderr, "usage: mk_e2e_tool make-buddy FOLDER | close WINDOW | minimal-window | "
                         "first-frame TITLE PROGRAM [ARGS...] | follow WINDOW BUDDY X Y\n");
    return 2;
}
