// SPDX-License-Identifier: GPL-3.0-or-later
#include "HourCaption.h"

#include <QLocale>

namespace platform {

QString hourCaption(const QDateTime& when) {
    const int hour = when.time().hour();
    const int dial = hour > 12 ? hour - 12 : hour;
    // The locale's own designator, whatever its clock shows; a locale without one gets the usual.
    const QLocale locale;
    QString designator = (hour < 12 ? locale.amText() : locale.pmText()).trimmed();
    if (designator.isEmpty())
        designator = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    return QStringLiteral("%1 %2").arg(dial, 2, 10, QLatin1Char('0')).arg(designator);
}

} // namespace platform
