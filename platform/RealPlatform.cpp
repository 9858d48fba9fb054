#include "RealPlatform.h"

#include "posix/MersenneRandom.h"
#include "qt/IniSettingsStore.h"
#include "qt/QtDialogs.h"
#include "qt/SystemClock.h"

namespace platform {

void installRealPlatform() {
    Clock::install(std::make_unique<SystemClock>());
    Random::install(std::make_unique<MersenneRandom>());
    SettingsStore::install(std::make_unique<IniSettingsStore>());
    Dialogs::install(std::make_unique<QtDialogs>());
}

} // namespace platform
