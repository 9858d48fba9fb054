#pragma once

#include "../qt/IniSettingsStore.h"

#include <QTemporaryDir>

namespace platform::fake {

// The real INI store, rooted in a temporary folder that goes away with the test.
class FakeSettingsStore : public IniSettingsStore {
public:
    FakeSettingsStore() : IniSettingsStore(makeRoot()) {}
    QString root() const { return dir_.path(); }

private:
    QString makeRoot() { return dir_.path(); }
    QTemporaryDir dir_;
};

} // namespace platform::fake
