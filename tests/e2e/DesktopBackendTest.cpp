// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop backend against a real X server and window manager (run inside
// desktop-session.sh): other programs' windows (xmessage) and windows of our own, driven with
// xdotool.
#include "Behaviours.h"
#include "WaitUntil.h"

#include "platform/x11/X11Desktop.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Runs a command line tool to its end; its standard output.
QString run(const char* name, const QStringList& arguments) {
    QProcess p;
    p.start(tool(name), arguments);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The Qt application on the desktop that desktop-session.sh provides, with the real backend.
class Desktop {
public:
    bool start() {
        if (!std::getenv("DISPLAY") || tool("xdotool").isEmpty() || tool("xmessage").isEmpty())
            return false;
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "desktop_backend_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        platform::Desktop::install(std::make_unique<platform::X11Desktop>());
        return true;
    }

private:
    std::unique_ptr<QApplication> app_;
};

const platform::DesktopWindow* find(const std::vector<platform::DesktopWindow>& windows,
                                    platform::WindowId id) {
    for (const auto& w : windows)
        if (w.id == id)
            return &w;
    return nullptr;
}

QString rectText(const std::optional<QRect>& r) {
    return r ? QStringLiteral("%1,%2 %3x%4").arg(r->x()).arg(r->y()).arg(r->width()).arg(r->height())
             : QStringLiteral("none");
}

platform::WindowId idOf(QWidget& w) {
    return static_cast<platform::WindowId>(w.winId());
}

} // namespace

TEST(X11Desktop, ReadsOtherProgramsWindowsAsTheBuddyNeedsThem) {
    // An old X program that names its window only through WM_NAME, in the C locale (a UTF-8
    // locale makes it build a font set from every charset of the server first).
    QProcess xmessage;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    xmessage.setProcessEnvironment(env);
    xmessage.setStandardInputFile(QProcess::nullDevice());
    xmessage.setStandardOutputFile(QProcess::nullDevice());
    xmessage.setStandardErrorFile(QProcess::nullDevice());
    if (std::getenv("DISPLAY") && !tool("xmessage").isEmpty())
        xmessage.start(tool("xmessage"), {"-title", "Notes - Trigger", "-geometry", "+300+250", "hello"});

    Desktop desktop;
    if (!desktop.start())
        GTEST_SKIP() << "needs a desktop (desktop-session.sh), xdotool and xmessage";
    platform::Desktop& backend = platform::Desktop::get();
    EXPECT_EQ(backend.monitors(), std::vector<QRect>{QRect(0, 0, 1024, 768)});

    platform::WindowId old = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& w : backend.topLevelWindows())
            if (w.title == "Notes - Trigger")
                old = w.id;
        return old != 0;
    }));

    QWidget plain;
    plain.setWindowTitle(QString::fromUtf8("Plain \xC3\xA9t\xC3\xA9"));
    plain.setGeometry(100, 120, 300, 200);
    QWidget palette(nullptr, Qt::Tool);
    palette.setWindowTitle("Palette");
    palette.setGeometry(600, 100, 120, 200);
    QDialog dialog(&plain);
    dialog.setWindowTitle("Owned dialog");
    dialog.setGeometry(150, 450, 200, 100);
    QWidget later;
    later.setWindowTitle("Minimised later");
    later.setGeometry(700, 450, 200, 100);
    for (QWidget* w : {&plain, &palette, static_cast<QWidget*>(&dialog), &later})
        w->show();
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = backend.topLevelWindows();
        for (QWidget* w : {&plain, &palette, static_cast<QWidget*>(&dialog), &later}) {
            const auto* found = find(windows, idOf(*w));
            if (!found || !found->visible || w->frameGeometry() == w->geometry())
                return false;
        }
        return true;
    }));

    const auto windows = backend.topLevelWindows();
    const auto* p = find(windows, idOf(plain));
    const auto* t = find(windows, idOf(palette));
    const auto* d = find(windows, idOf(dialog));
    const auto* x = find(windows, old);
    ASSERT_TRUE(p && t && d && x);
    EXPECT_EQ(p->title, QString::fromUtf8("Plain \xC3\xA9t\xC3\xA9")) << "_NET_WM_NAME, in UTF-8";
    EXPECT_TRUE(p->visible && x->visible);
    EXPECT_TRUE(!p->toolWindow && p->appWindow);
    EXPECT_TRUE(!x->toolWindow && x->appWindow && x->owner == 0);
    EXPECT_TRUE(t->toolWindow && !t->appWindow);
    EXPECT_EQ(d->owner, idOf(plain));
    EXPECT_TRUE(!d->toolWindow && !d->appWindow);
    for (const auto* w : {p, t, d, x})
        EXPECT_EQ(w->parent, 0u);
    // The outer rectangle holds the frame, as the window manager reports it.
    const std::optional<QRect> outer = backend.windowRect(idOf(plain));
    ASSERT_TRUE(outer);
    EXPECT_EQ(*outer, plain.frameGeometry());
    EXPECT_LT(outer->top(), plain.geometry().top());

    // Activation: the foreground window, raised above the other one (windows that the window
    // manager keeps above their group may still lie higher).
    auto position = [](const std::vector<platform::DesktopWindow>& order, platform::WindowId id) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].id == id)
                return static_cast<int>(i);
        return -1;
    };
    const platform::WindowId pair[] = {old, idOf(plain)};
    for (int i : {0, 1}) {
        const platform::WindowId id = pair[i], other = pair[1 - i];
        run("xdotool", {"windowactivate", "--sync", QString::number(id)});
        ASSERT_TRUE(waitUntil([&] { return backend.foregroundWindow() == id; }));
        const auto order = backend.topLevelWindows();
        EXPECT_LT(position(order, id), position(order, other)) << "topmost first";
        EXPECT_GE(position(order, id), 0);
    }

    // Moved by the window manager: the rectangle follows.
    const QRect before = *backend.windowRect(old);
    run("xdotool", {"windowmove", "--sync", QString::number(old), "40", "60"});
    ASSERT_TRUE(waitUntil([&] {
        const auto r = backend.windowRect(old);
        return r && r->topLeft() != before.topLeft();
    }));
    const QRect moved = *backend.windowRect(old);
    EXPECT_EQ(moved.size(), before.size());
    EXPECT_NEAR(moved.left(), 40, 10);
    EXPECT_NEAR(moved.top(), 60, 30);
    const auto afterMove = backend.topLevelWindows();
    ASSERT_TRUE(find(afterMove, old));

    // A window that merely moved, which nobody follows, is no news: moved and measured at its new
    // place (in a round trip, after which whatever the server announced of the move has arrived),
    // nobody heard of it. Other news may come meanwhile, the window manager still at work on an
    // earlier change, so up to three moves are made: a move that is heard is heard every time.
    int heard = 0;
    backend.onChanges([&] { ++heard; });
    bool quietMove = false;
    for (const int x : {80, 120, 160}) {
        backend.changes();
        heard = 0;
        run("xdotool", {"windowmove", "--sync", QString::number(old), QString::number(x), "90"});
        ASSERT_TRUE(waitUntil([&] {
            const auto r = backend.windowRect(old);
            return r && std::abs(r->left() - x) <= 10;
        })) << "moved to "
            << x;
        backend.changes();
        quietMove = heard == 0;
        if (quietMove)
            break;
    }
    EXPECT_TRUE(quietMove) << "a move";
    // Changes are announced from the event loop, with nobody asking: a new title.
    const std::uint64_t changesBefore = backend.changes();
    plain.setWindowTitle("Plain, renamed");
    EXPECT_TRUE(waitUntil([&] { return heard > 0; })) << "a new title";
    EXPECT_NE(backend.changes(), changesBefore);
    const int heardRenamed = heard;
    plain.setWindowTitle(QString::fromUtf8("Plain \xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(waitUntil([&] { return heard > heardRenamed; })) << "its title back";
    backend.onChanges({});

    // Following one window: another window's move (one of ours here) is no news to it, its own
    // move is.
    const platform::WindowId other = pair[1];
    const std::uint64_t around = backend.changesAround(old);
    run("xdotool", {"windowmove", "--sync", QString::number(other), "300", "320"});
    // Measured in a round trip: whatever the server announced of that move came before the reply.
    ASSERT_TRUE(waitUntil([&] {
        const auto moved = backend.windowRect(other);
        return moved && std::abs(moved->left() - 300) <= 10;
    })) << "the other window's move";
    EXPECT_EQ(backend.changesAround(old), around) << "another window moved";
    run("xdotool", {"windowmove", "--sync", QString::number(old), "120", "130"});
    EXPECT_TRUE(waitUntil([&] { return backend.changesAround(old) != around; }))
        << "the followed window moved";

    // The followed window's rectangle, kept up to date from the news of its moves, is the one a
    // desktop that follows nothing measures afresh: after moves, and after a new size.
    platform::X11Desktop fresh;
    ASSERT_TRUE(backend.windowRect(old));
    struct Change {
        const char* what;
        QStringList args;
    } changes[] = {{"a move", {"windowmove", "--sync", QString::number(old), "200", "150"}},
                   {"another move", {"windowmove", "--sync", QString::number(old), "60", "240"}},
                   {"a new size", {"windowsize", "--sync", QString::number(old), "330", "170"}},
                   {"a move after it", {"windowmove", "--sync", QString::number(old), "90", "100"}}};
    for (const Change& c : changes) {
        const std::uint64_t was = backend.changesAround(old);
        run("xdotool", c.args);
        ASSERT_TRUE(waitUntil([&] { return backend.changesAround(old) != was; })) << c.what;
        ASSERT_TRUE(waitUntil([&] { return backend.windowRect(old) == fresh.windowRect(old); }))
            << c.what << ": followed " << qPrintable(rectText(backend.windowRect(old))) << ", measured "
            << qPrintable(rectText(fresh.windowRect(old)));
    }

    // The buddy's title scan through the real backend: the trigger title is listed, the palette,
    // the owned dialog and a minimised window are not.
    run("xdotool", {"windowminimize", "--sync", QString::number(idOf(later))});
    ASSERT_TRUE(waitUntil([&] {
        const auto now = backend.topLevelWindows();
        const auto* m = find(now, idOf(later));
        return m && !m->visible;
    }));
    mallowkin::TitleList list;
    mallowkin::MdlMain::ListTopLevelWindows(list);
    QStringList titles;
    for (int i = 0; i < list.count(); ++i)
        titles << list.item(i).title;
    EXPECT_TRUE(titles.contains("Notes - Trigger")) << titles.join(", ").toStdString();
    EXPECT_TRUE(titles.contains(QString::fromUtf8("Plain \xC3\xA9t\xC3\xA9")));
    for (const char* left : {"Palette", "Owned dialog", "Minimised later"})
        EXPECT_FALSE(titles.contains(left)) << left;

    // A window that has gone is neither listed nor measured.
    xmessage.kill();
    xmessage.waitForFinished(5000);
    ASSERT_TRUE(waitUntil([&] {
        const auto now = backend.topLevelWindows();
        return !find(now, old);
    }));
    EXPECT_FALSE(backend.windowRect(old).has_value());
    EXPECT_FALSE(backend.windowRect(0x7ffffff0).has_value()) << "no such window at all";
}
