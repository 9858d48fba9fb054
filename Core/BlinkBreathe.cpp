// SPDX-License-Identifier: GPL-3.0-or-later
#include "Behaviours.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/NativePath.h"

#include <string>

namespace mallowkin {

namespace {

QString framePath(const char* folder, int n) {
    return QString::fromStdString(
        platform::inProgramFolder(std::string(folder) + std::to_string(n) + ".gif"));
}

} // namespace

void MdlMain::Blink() {
    reportingErrors(QStringLiteral("Blink"), [] {
        if (Animating)
            return;
        Animating = true;
        // The set is chosen once: a blink never switches posture half way.
        const char* folder = DockFree ? "\\Buddies\\Images\\Normal/Blink/" : "\\Buddies\\Images\\Sit/Blink/";
        for (int n : {0, 1, 2, 3, 4, 4, 3, 2, 1, 0}) {
            frmMain().setPicture(framePath(folder, n));
            WaitMs(50);
        }
        Animating = false;
    });
}

void MdlMain::Breathe() {
    reportingErrors(QStringLiteral("Breathe"), [] {
        if (Animating)
            return;
        Animating = true;
        for (int n = 0; n <= 4; ++n) {
            // Docking may change while the breath is under way; the next frame follows it.
            const char* folder =
                DockFree ? "\\Buddies\\Images\\Normal/Breathe/" : "\\Buddies\\Images\\Sit/Breathe/";
            frmMain().setPicture(framePath(folder, n));
            WaitMs(500);
        }
        Animating = false;
    });
}

void FrmMain::Tmr_Blink_Timer() {
    MdlMain::Blink();
}

void FrmMain::Tmr_Breathe_Timer() {
    MdlMain::Breathe();
}

} // namespace mallowkin
