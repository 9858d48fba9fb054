// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "Conversions.h"
#include "FrmMain.h"

#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/TrayIcon.h"

#include <algorithm>
#include <cstdint>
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
    // The delay lets the goodbye play out: it counts from the end that the goodbye's own wait
    // was due to have, so a late wake-up there (a busy machine) does not add to it.
    const std::uint32_t cued = platform::Clock::get().tickMs();
    PlaySound(QStringLiteral("close"), QStringLiteral("None"));
    platform::TrayIcon::get().remove();
    const auto late = static_cast<std::int64_t>(platform::Clock::get().tickMs() - cued) - SoundWaitMs;
    const std::int64_t counted = std::max<std::int64_t>(0, std::min<std::int64_t>(late, ShutDownDelay));
    WaitMs(static_cast<std::int32_t>(ShutDownDelay - counted));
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
