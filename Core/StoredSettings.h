// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace mallowkin {

// The stored settings read as values. A stored text that is no value of its kind ("maybe" for a
// Boolean, "left" for a place) is reported once a run, naming the settings file, the section and
// the key, and the key's default stands in for it: the other settings, and the file itself, stay
// as they are, so one bad line costs the user nothing else.

// A Boolean (see CBool); `fallback` is "True" or "False".
bool storedBool(const QString& section, const QString& key, const QString& fallback);
// A single-precision number (see CSng); `fallback` is a number's text.
float storedSingle(const QString& section, const QString& key, const QString& fallback);
// An hour of the day (0 to 23) stored as its label in Options' lists, "09 PM" (see hourOfLabel);
// `fallback` also stands for a key that is missing or empty.
int storedHour(const QString& section, const QString& key, int fallback);

// Forgets which settings were reported, as a new run would.
void forgetReportedSettings();

} // namespace mallowkin
