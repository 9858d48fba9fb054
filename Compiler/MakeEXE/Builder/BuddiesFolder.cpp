#include "BuddiesFolder.h"

#include <QCoreApplication>

namespace builder {

QString buddiesFolder() {
    // Mallowkin, beside this program, reads the modules in its Buddies folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Buddies");
}

} // namespace builder
