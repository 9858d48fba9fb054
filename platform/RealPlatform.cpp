// SPDX-License-Identifier: GPL-3.0-or-later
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

void installEarlyPlatform() {
    // Installed once only: the process service holds the single-instance lock and the programs
    // it started.
    if (!Process::installed())
        Process::install(std::make_unique<PosixProcess>());
    if (!SettingsStore::installed())
        SettingsStore::install(std::make_unique<IniSettingsStore>());
}

void installRealPlatform() {
    installEarlyPlatform();
    Clock::install(std::make_unique<SystemClock>());
    Random::install(std::make_unique<MersenneRandom>());
    Dialogs::install(std::make_unique<QtDialogs>());
    StartupList::install(std::make_unique<XdgStartupList>());
    Shell::install(std::make_unique<QtShell>());
    // The player leaves after its quiet time: an idle buddy holds no sound library, in no process.
    Sound::install(std::make_unique<PlayerSound>(inProgramFolder("SoundPlayer")));
    Desktop::install(std::make_unique<X11Desktop>());
    TrayIcon::install(std::make_unique<QtTrayIcon>());
    KeyboardIndicators::install(std::make_unique<XkbKeyboardIndicators>());
}

} // namespace platform
