#include "RealPlatform.h"

#include "posix/MersenneRandom.h"
#include "qt/IniSettingsStore.h"
#include "qt/QtDialogs.h"
#include "qt/SystemClock.h"
#include "x11/XkbKeyboardIndicators.h"

namespace platform {

void installRealPlatform() {
    Clock::install(std::make_unique<SystemClock>());
    Random::install(std::make_unique<MersenneRandom>());
    SettingsStore::install(std::make_unique<IniSettingsStore>());
    Dialogs::install(std::make_unique<QtDialogs>());
    KeyboardIndicators::install(std::make_unique<XkbKeyboardIndicators>());
}

} // namespace platform
