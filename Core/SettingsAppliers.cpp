// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "Conversions.h"
#include "FrmMain.h"

namespace mallowkin::MdlMain {

using namespace internal;

void ApplyFloat(bool on) {
    saveSetting("Misc", "Float", boolText(on));
    frmMain().Tmr_Float.setEnabled(on);
}

void ApplyFlyIn(bool on) {
    saveSetting("Misc", "Flyin", boolText(on));
}

void ApplyChime(bool on) {
    saveSetting("Sound", "Chime", boolText(on));
    // A sleeping buddy chimes again once it wakes, not before.
    frmMain().Tmr_Chime.setEnabled(on && !Asleep);
}

} // namespace mallowkin::MdlMain
