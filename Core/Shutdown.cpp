// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "Conversions.h"
#include "FrmMain.h"

#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/TrayIcon.h"

#include <cstdlib>

namespace mallowkin::MdlMain {

using namespace internal;

void ShutdownBuddy() {
    ShuttingDown = true;
    Active(1);
    platform::Clock::get().processEvents();
    FrmMain& frm = frmMain();
    saveSetting("Form", "Top", numberText(frm.topTwips()));
    saveSetting("Form", "Left", numberText(frm.leftTwips()));
    saveSetting("Dock", "Free", boolText(DockFree));
    saveSetting("Dock", "Active", boolText(DockActive));
    saveSetting("Sound", "Use", boolText(SoundOn));
    PlaySound(QStringLiteral("close"), QStringLiteral("None"));
    platform::TrayIcon::get().remove();
    WaitMs(ShutDownDelay);
    // The buddy window is inside its own close here; hiding it is its unload, the end follows.
    frm.hide();
    for (const auto* unload : {&unloadFrmAbout, &unloadFrmMenu, &unloadFrmSelect, &unloadFrmSettings}) {
        if (*unload)
            (*unload)();
    }
    platform::Process::get().endNow(0);
    std::abort(); // not reached: the end does not come back
}

} // namespace mallowkin::MdlMain
