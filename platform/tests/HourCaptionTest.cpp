// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HourCaption.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(HourCaption, ShowsTheTwelveHourDialAndTheLocalesDayHalf) {
    const struct {
        int hour;
        const char* caption;
    } cases[] = {{12, "12 PM"}, {13, "01 PM"}, {9, "09 AM"}, {15, "03 PM"}, {23, "11 PM"}, {0, "00 AM"}};
    // A 24-hour locale (de_DE) and one without designators (C) still get the day half, never a
    // piece of the time text.
    for (const char* name : {"en_US", "de_DE", "C"}) {
        QLocale::setDefault(QLocale(name));
        for (const auto& c : cases) {
            const QDateTime when(QDate(2026, 12, 16), QTime(c.hour, 0, 5));
            EXPECT_EQ(platform::hourCaption(when), c.caption) << name << " " << c.hour;
        }
    }
    QLocale::setDefault(QLocale::c());
}
