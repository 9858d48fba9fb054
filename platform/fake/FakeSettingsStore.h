// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../qt/IniSettingsStore.h"

#include <QTemporaryDir>

namespace platform::fake {

// Holds the folder; a base of its own so that the folder exists before the store is given it.
struct TemporaryRoot {
    QTemporaryDir dir_;
};

// The real INI store, rooted in a temporary folder that goes away with the test.
class FakeSettingsStore : private TemporaryRoot, public IniSettingsStore {
public:
    FakeSettingsStore() : TemporaryRoot(), IniSettingsStore(dir_.path()) {}
    QString root() const { return dir_.path(); }
};

} // namespace platform::fake
