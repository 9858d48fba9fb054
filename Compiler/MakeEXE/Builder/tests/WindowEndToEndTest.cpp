// The real program on a real X server with a window manager: the splash gives way to the main
// window, which has its designed size, and closing it ends the program.
#include "platform/tests/PrivateDisplay.h"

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

TEST(BuilderWindow, SplashThenMainWindowThenClosingEndsTheProgram) {
    PrivateDisplay display;
    if (PrivateDisplay::tool("xdotool").isEmpty() || !display.start(true))
        GTEST_SKIP() << "needs Xvfb, openbox and xdotool (scripts/setup installs them)";

    QProcess builder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    builder.setProcessEnvironment(env);
    builder.start(QStringLiteral(BUILDER_PROGRAM), {});
    ASSERT_TRUE(builder.waitForStarted(10000));

    auto visible = [&](const char* title) {
        return display.run("xdotool",
                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), QStringLiteral("^%1$").arg(QLatin1String(title))});
    };
    EXPECT_TRUE(waitUntil([&] { return !visible("Form1").isEmpty(); }, 10000)) << "the splash never showed";
    // The splash takes about 4.6 s before the main window opens.
    QString window;
    ASSERT_TRUE(waitUntil([&] { return !(window = visible("Mallowkin buddy maker")).isEmpty(); }, 20000));
    EXPECT_TRUE(visible("Form1").isEmpty()) << "the splash is still there";
    const QString geometry = display.run("xdotool", {QStringLiteral("getwindowgeometry"),
                                                     QStringLiteral("--shell"), window.section('\n', 0, 0)});
    EXPECT_TRUE(geometry.contains(QStringLiteral("WIDTH=536"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("HEIGHT=323"))) << geometry.toStdString();

    display.run("xdotool", {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                            window.section('\n', 0, 0), QStringLiteral("key"), QStringLiteral("alt+F4")});
    ASSERT_TRUE(builder.waitForFinished(10000));
    EXPECT_EQ(builder.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(builder.exitCode(), 0);
}
