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

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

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
    using BuddyWindow::setShapedLabel;
    using BuddyWindow::showFrame;
};

constexpr QRgb Red = 0xffc01010, Blue = 0xff1010c0, Yellow = 0xffd0d020, White = 0xffffffff;

} // namespace

TEST(BuddyWindow, ScreenShowsTheLastFrameThroughCoversAndLetters) {
    const std::unique_ptr<QApplication> app = startApplication();
    if (!app)
        GTEST_SKIP() << "needs a desktop (desktop-session.sh)";
    const QImage red = frame(Red), blue = frame(Blue), yellow = frame(Yellow);
    TestBuddy buddy;
    buddy.moveTwips(300 * 15, 200 * 15, 60 * 15, 40 * 15);
    buddy.setKeyColourShaping(true);
    buddy.show(red);
    buddy.QWidget::show();
    const QPoint figure(330, 220), edge(302, 202);
    ASSERT_TRUE(waitUntil([&] { return screenAt(figure) == Red; })) << std::hex << screenAt(figure);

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
    buddy.moveTwips(300 * 15, 200 * 15, 60 * 15, 40 * 15);
    buddy.setKeyColourShaping(true);
    buddy.show(frame(Yellow));
    buddy.QWidget::show();
    const QPoint figure(330, 220);
    ASSERT_TRUE(waitUntil([&] { return screenAt(figure) == Yellow; })) << std::hex << screenAt(figure);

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
