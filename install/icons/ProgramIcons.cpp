// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIcons.h"

#include <QSize>
#include <QString>

static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace icons {

namespace {
QString baseName(Program program) {
    switch (program) {
    case Program::Mallowkin:
        return QStringLiteral("mallowkin");
    case Program::Builder:
        return QStringLiteral("builder");
    case Program::Bramblet:
        break;
    }
    return QStringLiteral("bramblet");
}
} // namespace

QList<int> drawnSizes() {
    return {16, 22, 32, 48, 64, 128, 256};
}

QIcon programIcon(Program program) {
    static const bool registered = (registerIconResources(), true);
    (void)registered;
    QIcon icon;
    for (const int size : drawnSizes())
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(baseName(program)).arg(size), QSize(size, size));
    return icon;
}

} // namespace icons
