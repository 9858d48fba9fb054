// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "FrmMain.h"

#include "platform/Clock.h"
#include "platform/TrayIcon.h"

#include <QIcon>

#ifndef MK_VERSION_MAJOR
// A build that defines no version shows "0.00" in the tooltip.
#define MK_VERSION_MAJOR 0
#define MK_VERSION_MINOR 0
#define MK_VERSION_PATCH 0
#endif

namespace mallowkin::MdlMain {

using namespace internal;

// The field is the name and version, a CRLF, "BuddyTime: " and the time word, ended by a NUL.
// leftJustified pads it with spaces to 64 characters, or cuts a longer text to 64, which can drop
// the NUL; then indexOf gives -1 and left(-1) keeps the whole field.
QString trayTooltipField(const QString& timeWord) {
    const QString text = QStringLiteral("Mallowkin ") + QString::number(MK_VERSION_MAJOR) + QLatin1Char('.') +
                         QString::number(MK_VERSION_MINOR) + QString::number(MK_VERSION_PATCH) + CRLF +
                         QStringLiteral("BuddyTime: ") + timeWord + QChar(0);
    return text.leftJustified(64, QLatin1Char(' '), true);
}

void UpdateIconTray(std::int16_t mode) {
    reportingErrors(QStringLiteral("Update IconTray"), [mode] {
        FrmMain& frm = frmMain();
        const QIcon icon = frm.windowIcon();
        // GetTime may also put the buddy to sleep or wake it, so each tray update is also the
        // sleep check.
        const QString field = trayTooltipField(GetTime());
        if (DebugMode)
            WriteErrorLog(false, 0, QString(), QString(), QString(), QString());
        // The tooltip shows up to the terminating character; tooltips here break lines with "\n".
        QString shown = field.left(field.indexOf(QChar(0)));
        shown.replace(CRLF, QStringLiteral("\n"));
        // Mode 1, which start-up passes, adds the icon; any other mode, such as the random timer's
        // 0, changes the one already there.
        if (mode == 1)
            platform::TrayIcon::get().add(icon, shown);
        else
            platform::TrayIcon::get().modify(icon, shown);
    });
}

QString GetTime() {
    QString word;
    reportingErrors(QStringLiteral("GetTime"), [&word] {
        const int hour = platform::Clock::get().now().time().hour();
        // Hours 0–6 and 21–23 read Night, 7–10 Morning, 11–12 Mid-Day, 13–17 Afternoon and 18–20
        // Evening. Hour 12 fails the first two tests and reads Mid-Day.
        word = hour <= 6    ? QStringLiteral("Night")
               : hour <= 10 ? QStringLiteral("Morning")
               : hour <= 12 ? QStringLiteral("Mid-Day")
               : hour <= 17 ? QStringLiteral("Afternoon")
               : hour <= 20 ? QStringLiteral("Evening")
                            : QStringLiteral("Night");
        // The word keeps its fixed hours; the sleep follows the user's night.
        const bool night = NightTime.contains(hour);
        // Active runs only when night and Asleep disagree, so repeated calls at night play the
        // sleep sound once.
        if (night && !Asleep)
            Active(0);
        else if (!night && Asleep)
            Active(1);
    });
    return word;
}

void Active(std::int16_t awake) {
    reportingErrors(QStringLiteral("Active"), [awake] {
        FrmMain& frm = frmMain();
        // Any non-zero value wakes the buddy. A buddy that is not free wakes into its sitting
        // blink frame, a free one into the standing rest frame.
        if (awake != 0) {
            frm.setPicture(inFolder(DockFree ? StandingRestFrame
                                             : QStringLiteral("\\Buddies\\Images\\Sit/Blink/0.gif")));
            frm.EnableTimers(true);
            Asleep = false;
        } else {
            frm.setPicture(inFolder(QStringLiteral("\\Buddies\\Images\\Rnd/Sleep.gif")));
            frm.EnableTimers(false);
            PlaySound(QStringLiteral("sleep"), QStringLiteral("None"));
            Asleep = true;
        }
    });
}

} // namespace mallowkin::MdlMain
