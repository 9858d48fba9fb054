// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentProjects.h"

#include "BuilderSettings.h"

#include <QFileInfo>

namespace builder {

namespace {

const QString Section = QStringLiteral("Recent");

// One file may be reached by several names ("a/../b.MKu"); the list holds it once.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a file that does not exist, so a project that is gone is
    // kept under its absolute path.
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

} // namespace

QStringList RecentProjects::files() const {
    QStringList out;
    // Reads keys "1" to Most in order and skips blank keys (store() blanks the unused ones) and
    // repeats, so a settings file with duplicates still gives each path once.
    for (int i = 1; i <= Most; ++i) {
        const QString path = readSetting(Section, QString::number(i));
        if (!path.isEmpty() && !out.contains(path))
            out.append(path);
    }
    return out;
}

void RecentProjects::add(const QString& path) {
    const QString file = canonical(path);
    QStringList list = files();
    // Removing before prepending moves an existing entry to the front; store() then writes only
    // Most entries, so a ninth one is dropped.
    list.removeAll(file);
    list.prepend(file);
    store(list);
}

void RecentProjects::remove(const QString& path) {
    QStringList list = files();
    list.removeAll(path);
    // An entry may be stored under the name given or under its canonical one, so both are removed.
    list.removeAll(canonical(path));
    store(list);
}

void RecentProjects::store(const QStringList& files) {
    // Keys past the list's end are written empty, clearing entries left from a longer list.
    for (int i = 1; i <= Most; ++i)
        writeSetting(Section, QString::number(i), i <= files.size() ? files[i - 1] : QString());
}

} // namespace builder
