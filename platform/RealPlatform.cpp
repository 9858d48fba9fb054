#include "RealPlatform.h"

#include "NativePath.h"
#include "posix/MersenneRandom.h"
#include "posix/PlayerSound.h"
#include "posix/PosixProcess.h"
#include "qt/IniSettingsStore.h"
#include "qt/QtDialogs.h"
#include "qt/QtShell.h"
#include "qt/QtTrayIcon.h"
#include "qt/SystemClock.h"
#include "qt/XdgStartupList.h"
#include "x11/X11Desktop.h"
#include "x11/XkbKeyboardIndicators.h"

namespace platform {

void installRealPlatform() {
    Clock::install(std::make_unique<SystemClock>());
    Random::install(std::make_unique<MersenneRandom>());
    SettingsStore::install(std::make_unique<IniSettingsStore>());
    Dialogs::install(std::make_unique<QtDialogs>());
    StartupList::install(std::make_unique<XdgStartupList>());
    Shell::install(std::make_unique<QtShell>());
    Sound::install(std::make_unique<PlayerSound>(inProgramFolder("SoundPlayer")));
    Process::install(std::make_unique<PosixProcess>());
    Desktop::install(std::make_unique<X11Desktop>());
    TrayIcon::install(std::make_unique<QtTrayIcon>());
    KeyboardIndicators::install(std::make_unique<XkbKeyboardIndicators>());
}

} // namespace platform
