// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace mallowkin {

// The hours the buddy sleeps: from `sleep` o'clock up to, not including, `wake` o'clock, across
// midnight when sleep comes later in the day than waking. Without a choice of the user's the
// night runs from 21:00 to 07:00, the hours the time-of-day word calls "Night".
struct NightHours {
    int sleep = 21;
    int wake = 7;

    // Whether the buddy sleeps during the hour `hour` (0 to 23). Equal hours leave no night:
    // the buddy stays awake round the clock.
    bool contains(int hour) const;

    // From the two labels chosen in Options; an empty label keeps that end of the fixed night.
    // Any other text that is no hour label throws VbError 13.
    static NightHours fromLabels(const QString& sleepLabel, const QString& wakeLabel);
};

// The 24 labels of Options' hour lists, in their order: "01 AM" to "12 AM", then "01 PM" to
// "12 PM".
QStringList hourLabels();
// The hour of the day a label names, on the 12-hour dial the clock label uses: "12 AM" is
// midnight, "12 PM" noon. -1 for a text that is no label.
int hourOfLabel(const QString& label);
// The label of an hour of the day (0 to 23).
QString labelOfHour(int hour);

} // namespace mallowkin
