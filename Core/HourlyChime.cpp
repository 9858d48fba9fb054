#include "Behaviours.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/Clock.h"
#include "platform/NativePath.h"

#include <QLocale>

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

QString MdlMain::hourCaption(const QDateTime& when) {
    const int hour = when.time().hour();
    const int dial = hour > 12 ? hour - 12 : hour;
    // The locale's own designator, whatever its clock shows; a locale without one gets the usual.
    const QLocale locale;
    QString designator = (hour < 12 ? locale.amText() : locale.pmText()).trimmed();
    if (designator.isEmpty())
        designator = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    return QStringLiteral("%1 %2").arg(dial, 2, 10, QLatin1Char('0')).arg(designator);
}

void FrmMain::Tmr_Chime_Timer() {
    const QDateTime now = platform::Clock::get().now();
    if (now.time().minute() == 0 && now.time().second() < 10) {
        EnableTimers(false);
        // The hour keeps its own timer running, so that the first tick after it ends the show.
        Tmr_Chime.setEnabled(true);
        showIfPossible(*this, "\\Buddies\\Images\\Rnd\\Time.gif");
        show();
        LblTime->setText(MdlMain::hourCaption(now));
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
