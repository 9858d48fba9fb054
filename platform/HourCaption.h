// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// The clock label's text at `when`: the hour on the 12-hour dial with two digits, a space and
// the locale's day-half designator ("03 PM"). A locale without designators gets "AM"/"PM", so a
// 24-hour locale still shows the day half, never a piece of its time text.
QString hourCaption(const QDateTime& when);

} // namespace platform
