// The X keyboard lights through the real backend: a private Xvfb server, its lock keys
// pressed with xdotool.
#include "platform/x11/XkbKeyboardIndicators.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Saves the variable's current value when it is set, then sets the new value, or removes the
    // variable when the value is null.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Puts back the saved value when one was kept, and removes the variable otherwise.
    ~ScopedEnv() { old_.empty() ? ::unsetenv(name_) : ::setenv(name_, old_.c_str(), 1); }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::string old_;
};

} // namespace

// With DISPLAY removed there is no server to ask, and the backend reads both lights as off.
TEST(XkbKeyboardIndicators, EveryLightIsOffWithoutADisplay) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    platform::XkbKeyboardIndicators keys;
    EXPECT_FALSE(keys.capsLock());
    EXPECT_FALSE(keys.numLock());
}

// Runs a private Xvfb, points DISPLAY at it and toggles the lock keys with xdotool, checking after
// each press that only the pressed key's light changed. It is skipped when either program cannot
// be found.
TEST(XkbKeyboardIndicators, ReadsTheLockKeysOfTheServer) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";

    QProcess server;
    server.setProgram(xvfb);
    // -displayfd picks a free display number and reports it.
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    server.start();
    // With -displayfd 1, Xvfb writes the display number it picked as one line to its standard
    // output, which QProcess reads here.
    ASSERT_TRUE(server.waitForReadyRead(10000));
    // A reported "1" becomes ":1".
    const QString display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
    // DISPLAY is set before the indicators object below is made, so the backend talks to this
    // server.
    ScopedEnv env("DISPLAY", display.toLatin1().constData());

    auto press = [&](const char* key) {
        QProcess tool;
        tool.start(xdotool, {QStringLiteral("key"), QLatin1String(key)});
        ASSERT_TRUE(tool.waitForFinished(10000));
        ASSERT_EQ(tool.exitCode(), 0);
    };
    platform::XkbKeyboardIndicators keys;
    EXPECT_FALSE(keys.capsLock());
    EXPECT_FALSE(keys.numLock());
    press("Caps_Lock");
    EXPECT_TRUE(keys.capsLock());
    EXPECT_FALSE(keys.numLock());
    press("Num_Lock");
    EXPECT_TRUE(keys.numLock());
    // A second Caps_Lock press turns that light off again, while Num Lock stays on.
    press("Caps_Lock");
    EXPECT_FALSE(keys.capsLock());
    EXPECT_TRUE(keys.numLock());

    // Ends the private server before the process object goes out of scope.
    server.terminate();
    server.waitForFinished(5000);
}
