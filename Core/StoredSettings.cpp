// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSettings.h"

#include "Conversions.h"
#include "MdlMain.h"
#include "NightHours.h"

#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/VbError.h"

#include <set>

namespace mallowkin {

namespace {

// The section/key pairs already reported in this run. They are kept in a function-local static, so
// the set exists before the first report and lasts until forgetReportedSettings clears it.
std::set<QString>& reported() {
    static std::set<QString> keys;
    return keys;
}

// Control characters and binary bytes in a message would hide the rest of it.
QString printable(const QString& stored) {
    // Only the first 40 characters are looked at, and each unprintable one is shown as U+FFFD. A
    // 50-character text thus shows 40 characters and then "...".
    QString shown;
    for (const QChar c : stored.left(40))
        shown += c.isPrint() ? c : QChar(0xFFFD);
    return stored.size() > 40 ? shown + QStringLiteral("...") : shown;
}

void reportUnusable(const QString& section, const QString& key, const QString& stored,
                    const QString& fallback, const char* kind) {
    // insert fails for a key already in the set, so a second bad read of the same key in one run
    // shows no box. The key text is section, '/', key.
    if (!reported().insert(section + QLatin1Char('/') + key).second)
        return;
    const QString file = platform::SettingsStore::get().fileOf(MdlMain::AppName);
    platform::Dialogs::get().messageBox(
        QStringLiteral("The setting [%1] %2 in '%3' holds \"%4\", which is %5: %6 is used instead.")
            .arg(section, key, file, printable(stored), QLatin1String(kind), fallback),
        MdlMain::AppName, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
}

template <class Convert>
auto converted(const QString& section, const QString& key, const QString& fallback, const char* kind,
               Convert convert) {
    const QString stored = platform::SettingsStore::get().read(MdlMain::AppName, section, key, fallback);
    // Only TypeMismatch and Overflow mean the text is no value of its kind; any other error passes
    // on unreported.
    try {
        return convert(stored);
    } catch (const platform::VbError& error) {
        if (error.number() != platform::vberr::TypeMismatch && error.number() != platform::vberr::Overflow)
            throw;
    }
    reportUnusable(section, key, stored, fallback, kind);
    // The fallback goes through the same conversion, so a fallback that does not convert throws
    // out of here.
    return convert(fallback);
}

} // namespace

bool storedBool(const QString& section, const QString& key, const QString& fallback) {
    return converted(section, key, fallback, "neither True nor False", CBool);
}

float storedSingle(const QString& section, const QString& key, const QString& fallback) {
    return converted(section, key, fallback, "no number", CSng);
}

int storedHour(const QString& section, const QString& key, int fallback) {
    return converted(section, key, labelOfHour(fallback), "no hour such as \"09 PM\"",
                     [&](const QString& label) {
                         // An empty label stands for the fallback hour with no report. A label
                         // hourOfLabel cannot read, shown by a negative result, is raised as
                         // TypeMismatch so that converted reports it.
                         if (label.isEmpty())
                             return fallback;
                         const int hour = hourOfLabel(label);
                         if (hour < 0)
                             throw platform::VbError::standard(platform::vberr::TypeMismatch);
                         return hour;
                     });
}

void forgetReportedSettings() {
    // Afterwards each bad key is reported again at its next read.
    reported().clear();
}

} // namespace mallowkin
