// SPDX-License-Identifier: GPL-3.0-or-later
#include "NightHours.h"

#include "platform/VbError.h"

namespace mallowkin {

// With the default 21 and 7, sleep is later than wake, so the night wraps midnight: 23 and 3 count
// as asleep, 12 does not. With sleep 1 and wake 5, hours 1 to 4 count.
bool NightHours::contains(int hour) const {
    if (sleep == wake)
        return false;
    if (sleep < wake)
        return hour >= sleep && hour < wake;
    return hour >= sleep || hour < wake;
}

NightHours NightHours::fromLabels(const QString& sleepLabel, const QString& wakeLabel) {
    NightHours night;
    // An empty label leaves that end at its default (21 or 7), so only the other end changes.
    const auto take = [](const QString& label, int& hour) {
        if (label.isEmpty())
            return;
        hour = hourOfLabel(label);
        if (hour < 0)
            throw platform::VbError(platform::vberr::TypeMismatch, {},
                                    QStringLiteral("Type mismatch: \"%1\" is no hour such as \"09 PM\"")
                                        .arg(label)
                                        .toStdString());
    };
    take(sleepLabel, night.sleep);
    take(wakeLabel, night.wake);
    return night;
}

namespace {
QString label(int dial, const char* half) {
    return QStringLiteral("%1 %2").arg(dial, 2, 10, QLatin1Char('0')).arg(QLatin1String(half));
}
} // namespace

QStringList hourLabels() {
    QStringList labels;
    for (const char* half : {"AM", "PM"}) {
        for (int dial = 1; dial <= 12; ++dial)
            labels << label(dial, half);
    }
    return labels;
}

int hourOfLabel(const QString& label) {
    // Exactly as the lists write it: two digits, one space, AM or PM.
    if (label.size() != 5 || label[2] != QLatin1Char(' ') || !label[0].isDigit() || !label[1].isDigit())
        return -1;
    const QStringView half = QStringView(label).mid(3);
    const bool pm = half == QLatin1String("PM");
    if (!pm && half != QLatin1String("AM"))
        return -1;
    const int dial = label[0].digitValue() * 10 + label[1].digitValue();
    if (dial < 1 || dial > 12)
        return -1;
    // The dial's 12 wraps to 0 before the half is added: "12 AM" gives 0, "12 PM" gives 12, and
    // "01 PM" gives 13.
    return dial % 12 + (pm ? 12 : 0);
}

QString labelOfHour(int hour) {
    // Hour 0 shows as "12 AM", hour 12 as "12 PM", and hour 13 as "01 PM": the exact inverse of
    // hourOfLabel.
    return label(hour % 12 == 0 ? 12 : hour % 12, hour < 12 ? "AM" : "PM");
}

} // namespace mallowkin
