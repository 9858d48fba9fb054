// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeClock.h"
#include "FakeDesktop.h"
#include "FakeDialogs.h"
#include "FakeKeyboardIndicators.h"
#include "FakeProcess.h"
#include "FakeRandom.h"
#include "FakeSettingsStore.h"
#include "FakeShell.h"
#include "FakeStartupList.h"
#include "FakeSound.h"
#include "FakeTrayIcon.h"

#include <memory>

namespace platform::fake {

// Installs a fake of every platform service for the life of a test and puts back what was
// installed before. Tests reach the fakes through the members.
class FakePlatform {
    struct Saved;
    std::unique_ptr<Saved> saved_; // first: the members below are made from it

public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FakeClock& clock;
    FakeRandom& random;
    FakeSettingsStore& settings;
    FakeDialogs& dialogs;
    FakeSound& sound;
    FakeProcess& process;
    FakeDesktop& desktop;
    FakeTrayIcon& tray;
    FakeKeyboardIndicators& keyboard;
    FakeStartupList& startup;
    FakeShell& shell;
};

} // namespace platform::fake
