// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include <QStringList>

namespace platform {

QString qtNameFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        // A description that already lists its patterns keeps only its words.
        if (const auto open = description.indexOf(QLatin1Char('(')); open >= 0)
            description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace platform
