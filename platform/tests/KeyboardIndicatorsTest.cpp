// SPDX-License-Identifier: GPL-3.0-or-later
// The X keyboard lights through the real backend: a private Xvfb server, its lock keys
// pressed with xdotool.
#include "PrivateDisplay.h"

#include "platform/x11/XkbKeyboardIndicators.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is saved before the change. A null value unsets the variable instead of
    // setting it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_.empty() ? ::unsetenv(name_) : ::setenv(name_, old_.c_str(), 1); }

private:
    // Only the caller's pointer is kept, so the name must outlive this object, as the string
    // literals used here do.
    const char* name_;
    std::string old_;
};

} // namespace

TEST(XkbKeyboardIndicators, EveryLightIsOffWithoutADisplay) {
    // With DISPLAY unset, the backend has no server to ask, and both lights must read off.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    platform::XkbKeyboardIndicators keys;
    EXPECT_FALSE(keys.capsLock());
    EXPECT_FALSE(keys.numLock());
}

TEST(XkbKeyboardIndicators, ReadsTheLockKeysOfTheServer) {
    PrivateDisplay display;
    if (PrivateDisplay::tool("xdotool").isEmpty() || !display.start(false))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
    ScopedEnv env("DISPLAY", display.name().toLatin1().constData());

    // Presses a key on the private display through xdotool. An abnormal exit shows up as -1, and
    // any exit code other than 0 fails the test.
    auto press = [&](const char* key) {
        int exitCode = -1;
        display.run("xdotool", {QStringLiteral("key"), QLatin1String(key)}, &exitCode);
        ASSERT_EQ(exitCode, 0);
    };
    // The object is built once, and each query must see presses made after it was built.
    platform::XkbKeyboardIndicators keys;
    EXPECT_FALSE(keys.capsLock());
    EXPECT_FALSE(keys.numLock());
    press("Caps_Lock");
    EXPECT_TRUE(keys.capsLock());
    EXPECT_FALSE(keys.numLock());
    press("Num_Lock");
    EXPECT_TRUE(keys.numLock());
    // A second Caps_Lock press turns caps lock off again, while num lock stays on.
    press("Caps_Lock");
    EXPECT_FALSE(keys.capsLock());
    EXPECT_TRUE(keys.numLock());
}
