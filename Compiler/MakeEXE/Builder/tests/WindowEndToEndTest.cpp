// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server with a window manager: the splash gives way to the main
// window, which has its designed size, closing it ends the program, and the size it was given
// comes back at the next start.
#include "platform/tests/PrivateDisplay.h"
#include "platform/tests/TempFolder.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace

TEST(BuilderWindow, SplashThenMainWindowThenClosingEndsTheProgramAndItsSizeIsKept) {
    PrivateDisplay display;
    if (PrivateDisplay::tool("xdotool").isEmpty() || !display.start(true))
        GTEST_SKIP() << "needs Xvfb, openbox and xdotool (scripts/setup installs them)";

    // Settings of its own: the window's size is kept there from one run to the next.
    TempFolder config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.path().string()));
    auto visible = [&](const char* title) {
        return display.run("xdotool",
                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("^%1$").arg(QString::fromUtf8(title))});
    };
    auto geometry = [&](const QString& window) {
        return display.run("xdotool",
                           {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    };
    int starts = 0;
    // Starts the program and waits for its main window, after the splash.
    auto start = [&](QProcess& builder) {
        builder.setProcessEnvironment(env);
        builder.start(QStringLiteral(BUILDER_PROGRAM), {});
        EXPECT_TRUE(builder.waitForStarted(10000));
        // A busy machine may take a while to start the program: the budget is generous.
        EXPECT_TRUE(waitUntil([&] { return !visible("Form1").isEmpty(); }, 30000))
            << "the splash never showed, start " << ++starts;
        // The splash takes about 4.6 s before the main window opens.
        QString window;
        EXPECT_TRUE(
            waitUntil([&] { return !(window = visible("Untitled \u2014 Builder")).isEmpty(); }, 20000));
        EXPECT_TRUE(visible("Form1").isEmpty()) << "the splash is still there";
        return window.section('\n', 0, 0);
    };
    auto closeWindow = [&](QProcess& builder, const QString& window) {
        display.run("xdotool", {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                QStringLiteral("key"), QStringLiteral("alt+F4")});
        ASSERT_TRUE(builder.waitForFinished(10000));
        EXPECT_EQ(builder.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(builder.exitCode(), 0);
    };

    QProcess first;
    const QString window = start(first);
    ASSERT_FALSE(window.isEmpty());
    // The designed width, and the designed height below the menu bar.
    const QString designed = geometry(window);
    EXPECT_TRUE(designed.contains(QStringLiteral("WIDTH=536"))) << designed.toStdString();
    const int height = designed.section(QStringLiteral("HEIGHT="), 1).section('\n', 0, 0).toInt();
    EXPECT_GT(height, 323) << designed.toStdString();
    EXPECT_LT(height, 323 + 60) << designed.toStdString();

    display.run("xdotool",
                {QStringLiteral("windowsize"), window, QStringLiteral("700"), QStringLiteral("420")});
    ASSERT_TRUE(waitUntil([&] { return geometry(window).contains(QStringLiteral("WIDTH=700")); }, 10000));
    closeWindow(first, window);

    QProcess second;
    const QString again = start(second);
    ASSERT_FALSE(again.isEmpty());
    const QString kept = geometry(again);
    EXPECT_TRUE(kept.contains(QStringLiteral("WIDTH=700")) && kept.contains(QStringLiteral("HEIGHT=420")))
        << kept.toStdString();
    closeWindow(second, again);
}
