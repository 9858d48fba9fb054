// SPDX-License-Identifier: GPL-3.0-or-later
#include "Behaviours.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/Clock.h"
#include "platform/HourCaption.h"
#include "platform/NativePath.h"

#include <exception>

namespace mallowkin {

namespace {

// The clock picture and the rest frame are decoration: when one cannot be shown, the tick keeps
// the picture it has and goes on with the label and the chime.
void showIfPossible(FrmMain& frm, const char* literal) {
    try {
        frm.setPicture(QString::fromStdString(platform::inProgramFolder(literal)));
    } catch (const std::exception&) {
    }
}

} // namespace

void FrmMain::Tmr_Chime_Timer() {
    const QDateTime now = platform::Clock::get().now();
    if (now.time().minute() == 0 && now.time().second() < 10) {
        EnableTimers(false);
        // The hour keeps its own timer running, so that the first tick after it ends the show.
        Tmr_Chime.setEnabled(true);
        showIfPossible(*this, "\\Buddies\\Images\\Rnd\\Time.gif");
        show();
        LblTime->setText(platform::hourCaption(now));
        MdlMain::PlaySound(QStringLiteral("chime"), QStringLiteral("None"));
        LblTime->show();
    } else {
        EnableTimers(true);
        MdlMain::Active(1);
        showIfPossible(*this, "\\Buddies\\Images\\Normal\\Blink\\0.gif");
        LblTime->hide();
    }
}

} // namespace mallowkin
