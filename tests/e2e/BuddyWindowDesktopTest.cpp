// SPDX-License-Identifier: GPL-3.0-or-later
// The buddy window's pictures on a real X server (run inside desktop-session.sh): what the screen
// shows is the frame last shown, also where the window comes into view again after being
// covered, and with letters over the frame; the pictures the server keeps stay within bounds.
#include "WaitUntil.h"

#include "buddywindow/BuddyWindow.h"
#include "buddywindow/KeyColourShape.h"
#include "platform/WindowBackground.h"
#include "platform/x11/X11Desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Holds for `times` reads in a row, one at each turn of waitUntil, within 15 s.
bool holdsUntil(const std::function<bool()>& check, int times) {
    int inRow = 0;
    return waitUntil([&] {
        inRow = check() ? inRow + 1 : 0;
        return inRow >= times;
    });
}

std::unique_ptr<QApplication> startApplication() {
    if (!std::getenv("DISPLAY"))
        return nullptr;
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "buddy_window_tests";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    platform::Desktop::install(std::make_unique<platform::X11Desktop>());
    return app;
}

// The colour the screen shows at a point.
QRgb screenAt(QPoint at) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return shot.isNull() ? 0 : shot.pixel(0, 0) | 0xff000000;
}

// A 60 x 40 frame: key green with a figure of `colour` in the middle.
QImage frame(QRgb colour) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(buddywindow::KeyColour);
    QPainter(&image).fillRect(10, 5, 40, 30, QColor::fromRgb(colour));
    return image;
}

class TestBuddy : public buddywindow::BuddyWindow {
public:
    TestBuddy() : BuddyWindow(QStringLiteral("Frames under test")) {}
    void show(const QImage& image) { showFrame(image, buddywindow::opaqueRegion(image)); }
    // Shaped, at 300,200 and showing a frame (60 x 40, see frame()): whether the screen shows it.
    bool shownAt300(const QImage& image) {
        moveTwips(300 * 15, 200 * 15, 60 * 15, 40 * 15);
        setKeyColourShaping(true);
        show(image);
        QWidget::show();
        return waitUntil([&] { return screenAt(QPoint(330, 220)) == (image.pixel(30, 20) | 0xff000000); });
    }
    using BuddyWindow::setShapedLabel;
    using BuddyWindow::showFrame;
};

xcb_connection_t* toolkitConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Where the X server has the window's own top-left corner, on the screen.
std::optional<QPoint> serverPlace(const QWidget& window) {
    xcb_connection_t* xcb = toolkitConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        xcb, xcb_translate_coordinates(xcb, static_cast<xcb_window_t>(window.winId()), root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint at(reply->dst_x, reply->dst_y);
    std::free(reply);
    return at;
}

// A connection of its own that hears what a window is told of its moves: the window manager's
// word on each one, which the toolkit's connection is sent at the same time.
class MoveListener {
public:
    explicit MoveListener(xcb_window_t window) : xcb_(xcb_connect(nullptr, nullptr)) {
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(xcb_, window, XCB_CW_EVENT_MASK, &events);
        std::free(xcb_get_input_focus_reply(xcb_, xcb_get_input_focus(xcb_), nullptr));
    }
    ~MoveListener() { xcb_disconnect(xcb_); }
    // Whether the window was told it is at `at`; reads all the news there is.
    bool toldAt(QPoint at) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
            if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
                const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                told_ = QPoint(configure->x, configure->y);
            }
            std::free(event);
        }
        return told_ == at;
    }

private:
    xcb_connection_t* xcb_;
    QPoint told_{-1, -1};
};

// Everything the server has sent the toolkit so far has reached its widgets.
void toolkitCaughtUp() {
    xcb_connection_t* xcb = toolkitConnection();
    std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

class MoveCounter : public QObject {
public:
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move && event->spontaneous())
            ++moves;
        return false;
    }
};

constexpr QRgb Red = 0xffc01010, Blue = 0xff1010c0, Yellow = 0xffd0d020, White = 0xffffffff;

} // namespace

TEST(BuddyWindow, ScreenShowsTheLastFrameThroughCoversAndLetters) {
    const std::unique_ptr<QApplication> app = startApplication();
    if (!app)
        GTEST_SKIP() << "needs a desktop (desktop-session.sh)";
    const QImage red = frame(Red), blue = frame(Blue), yellow = frame(Yellow);
    TestBuddy buddy;
    const QPoint figure(330, 220), edge(302, 202);
    ASSERT_TRUE(buddy.shownAt300(red)) << std::hex << screenAt(figure);

    // Frames change while the window is on the screen, back and forth between frames seen before.
    for (const QImage* next : {&blue, &yellow, &red, &blue}) {
        buddy.show(*next);
        const QRgb want = next->pixel(30, 20) | 0xff000000;
        ASSERT_TRUE(waitUntil([&] { return screenAt(figure) == want; })) << std::hex << screenAt(figure);
        EXPECT_TRUE(buddy.showsFrameAsBackground());
    }
    EXPECT_NE(screenAt(edge), buddywindow::KeyColour) << "the key colour is see-through";

    // Covered and uncovered: the frame last shown comes back, and stays (not an older one).
    QWidget cover(nullptr, Qt::ToolTip | Qt::X11BypassWindowManagerHint);
    cover.setGeometry(280, 190, 100, 60);
    cover.setStyleSheet(QStringLiteral("background: white"));
    cover.setAutoFillBackground(true);
    cover.show();
    ASSERT_TRUE(waitUntil([&] { return screenAt(figure) == White; })) << std::hex << screenAt(figure);
    cover.hide();
    EXPECT_TRUE(holdsUntil([&] { return screenAt(figure) == Blue; }, 20)) << std::hex << screenAt(figure);

    // Letters over the frame: drawn by the window itself, over whichever frame is shown.
    QLabel letters(QStringLiteral("\u2588\u2588"), &buddy);
    letters.setStyleSheet(QStringLiteral("color: white; font-size: 30px"));
    letters.setGeometry(10, 5, 20, 30);
    buddy.setShapedLabel(&letters);
    const auto lettersShown = [&] {
        const QImage area = QGuiApplication::primaryScreen()->grabWindow(0, 310, 205, 20, 30).toImage();
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if ((area.pixel(x, y) | 0xff000000) == White)
                    return true;
        return false;
    };
    letters.show();
    ASSERT_TRUE(waitUntil(lettersShown));
    EXPECT_FALSE(buddy.showsFrameAsBackground());
    buddy.show(yellow);
    EXPECT_TRUE(waitUntil([&] { return lettersShown() && screenAt(QPoint(345, 230)) == Yellow; }));
    letters.hide();
    buddy.show(red);
    EXPECT_TRUE(buddy.showsFrameAsBackground());
    EXPECT_TRUE(holdsUntil([&] { return !lettersShown() && screenAt(figure) == Red; }, 5));

    // Hidden and shown again: the frame last shown, and the next one.
    buddy.hide();
    ASSERT_TRUE(waitUntil([&] { return screenAt(figure) != Red; })) << std::hex << screenAt(figure);
    buddy.QWidget::show();
    EXPECT_TRUE(holdsUntil([&] { return screenAt(figure) == Red; }, 5)) << std::hex << screenAt(figure);
    buddy.show(yellow);
    EXPECT_TRUE(waitUntil([&] { return screenAt(figure) == Yellow; })) << std::hex << screenAt(figure);
}

TEST(BuddyWindow, DecodesAFrameOnlyToHandItToTheServerOnce) {
    const std::unique_ptr<QApplication> app = startApplication();
    if (!app)
        GTEST_SKIP() << "needs a desktop (desktop-session.sh)";
    TestBuddy buddy;
    const QPoint figure(330, 220);
    ASSERT_TRUE(buddy.shownAt300(frame(Yellow))) << std::hex << screenAt(figure);

    // Frames shown by key, decoded on request: each is decoded for its first showing only,
    // however often it comes back.
    const struct {
        qint64 key;
        QRgb colour;
    } frames[] = {{buddywindow::newFrameKey(), Red}, {buddywindow::newFrameKey(), Blue}};
    std::map<qint64, int> decodes;
    for (int round = 0; round < 3; ++round) {
        for (const auto& f : frames) {
            const QImage picture = frame(f.colour);
            buddy.showFrame(f.key, buddywindow::opaqueRegion(picture), [&decodes, key = f.key, picture] {
                ++decodes[key];
                return picture;
            });
            ASSERT_TRUE(waitUntil([&] { return screenAt(figure) == f.colour; }))
                << std::hex << screenAt(figure);
            EXPECT_TRUE(buddy.showsFrameAsBackground());
        }
    }
    for (const auto& f : frames)
        EXPECT_EQ(decodes[f.key], 1) << std::hex << f.colour;
}

TEST(WindowBackground, KeepsTheServersMemoryWithinBounds) {
    const std::unique_ptr<QApplication> app = startApplication();
    if (!app)
        GTEST_SKIP() << "needs a desktop (desktop-session.sh)";
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(0, 0, 1024, 1024);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const std::unique_ptr<platform::WindowBackground> background =
        platform::WindowBackground::forThisDisplay();
    ASSERT_TRUE(background);
    const auto id = static_cast<std::uint32_t>(window.winId());
    int made = 0;
    // Pictures of 4 MB each: at most four are kept, the last one shown among them.
    for (int n = 0; n < 6; ++n) {
        const QRgb colour = qRgb(40 * n, 255 - 40 * n, 90);
        ASSERT_TRUE(background->show(id, n + 1, QSize(1024, 1024), [&] {
            ++made;
            QImage picture(1024, 1024, QImage::Format_RGB32);
            picture.fill(colour);
            return picture;
        }));
        EXPECT_LE(background->keptBytes(), std::size_t(16) << 20);
        ASSERT_TRUE(waitUntil([&] { return screenAt(QPoint(512, 700)) == (colour | 0xff000000); }));
    }
    EXPECT_EQ(background->keptCount(), 4u);
    // One kept picture shown again is not made again; one let go is.
    ASSERT_TRUE(background->show(id, 6, QSize(1024, 1024), [&] {
        ++made;
        return QImage();
    }));
    EXPECT_EQ(made, 6);
    EXPECT_FALSE(background->show(id, 1, QSize(1024, 1024), [&] {
        ++made;
        return QImage();
    })) << "a picture let go and not given again cannot be shown";
    EXPECT_EQ(made, 7);
}

TEST(BuddyWindow, MovesOfTheWindowAloneAreKeptFromTheToolkitUntilItIsTold) {
    const std::unique_ptr<QApplication> app = startApplication();
    if (!app)
        GTEST_SKIP() << "needs a desktop (desktop-session.sh)";
    TestBuddy buddy;
    ASSERT_TRUE(buddy.shownAt300(frame(Red))) << std::hex << screenAt(QPoint(330, 220));
    ASSERT_TRUE(waitUntil([&] { return buddy.pos() == QPoint(300, 200); }));
    MoveListener listener(static_cast<xcb_window_t>(buddy.winId()));
    MoveCounter counter;
    buddy.installEventFilter(&counter);

    // Moves that keep the size: the window goes to each place, the window manager says so, and
    // the toolkit neither hears of it nor is woken to ask about the window's frame.
    for (const QPoint to : {QPoint(340, 210), QPoint(380, 230), QPoint(420, 250)}) {
        buddy.moveTwips(to.x() * 15, to.y() * 15);
        EXPECT_EQ(buddy.place(), to);
        ASSERT_TRUE(waitUntil([&] { return serverPlace(buddy) == to; })) << "the window moves to " << to.x();
    }
    ASSERT_TRUE(waitUntil([&] { return listener.toldAt(QPoint(420, 250)); })) << "the window manager's word";
    toolkitCaughtUp();
    EXPECT_EQ(counter.moves, 0);
    EXPECT_EQ(buddy.pos(), QPoint(300, 200)) << "the toolkit keeps the place it was told last";
    EXPECT_EQ(buddy.leftTwips(), 420 * 15);
    EXPECT_EQ(buddy.topTwips(), 250 * 15);

    // Hidden and shown again: where it was moved last, not where the toolkit last had it.
    buddy.hide();
    ASSERT_TRUE(waitUntil([&] { return screenAt(QPoint(450, 270)) != Red; }));
    buddy.QWidget::show();
    ASSERT_TRUE(waitUntil([&] { return screenAt(QPoint(450, 270)) == Red; }))
        << std::hex << screenAt(QPoint(450, 270));
    EXPECT_EQ(serverPlace(buddy), QPoint(420, 250));
    EXPECT_TRUE(waitUntil([&] { return buddy.pos() == QPoint(420, 250); }))
        << "the toolkit was told before hiding";

    // Moved alone again, then given a new size: the toolkit is told first, so the window grows
    // where it stands and then goes where it was sent.
    buddy.moveTwips(360 * 15, 240 * 15);
    ASSERT_TRUE(waitUntil([&] { return serverPlace(buddy) == QPoint(360, 240); }));
    buddy.moveTwips(330 * 15, 190 * 15, 80 * 15, 50 * 15);
    EXPECT_EQ(buddy.place(), QPoint(330, 190));
    EXPECT_TRUE(waitUntil([&] {
        return serverPlace(buddy) == QPoint(330, 190) && buddy.pos() == QPoint(330, 190);
    })) << "the window stands at "
        << serverPlace(buddy).value_or(QPoint()).x();

    // Told without a move: the toolkit takes the true place, and the window stays.
    buddy.moveTwips(310 * 15, 180 * 15);
    ASSERT_TRUE(waitUntil([&] { return serverPlace(buddy) == QPoint(310, 180); }));
    buddy.tellToolkitPlace();
    EXPECT_EQ(buddy.pos(), QPoint(310, 180));
    EXPECT_TRUE(holdsUntil([&] { return serverPlace(buddy) == QPoint(310, 180); }, 10));
}

TEST(BuddyWindow, WorkAfterTheFirstSightWaitsForThePictureOnTheScreen) {
    const std::unique_ptr<QApplication> app = startApplication();
    if (!app)
        GTEST_SKIP() << "needs a desktop (desktop-session.sh)";
    TestBuddy buddy;
    buddy.moveTwips(300 * 15, 200 * 15, 60 * 15, 40 * 15);
    buddy.setKeyColourShaping(true);
    buddy.show(frame(Blue));
    int runs = 0;
    QRgb seen = 0;
    buddy.afterFirstSight([&] {
        ++runs;
        seen = screenAt(QPoint(330, 220));
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "not before the window is shown";
    buddy.QWidget::show();
    ASSERT_TRUE(waitUntil([&] { return runs > 0; }));
    EXPECT_EQ(seen, Blue) << std::hex << seen;
    // Once seen, later work runs at the next turn of the event loop, once.
    buddy.afterFirstSight([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(waitUntil([&] { return runs == 2; }));
    buddy.show(frame(Red));
    ASSERT_TRUE(waitUntil([&] { return screenAt(QPoint(330, 220)) == Red; }));
    toolkitCaughtUp();
    EXPECT_EQ(runs, 2);
}
