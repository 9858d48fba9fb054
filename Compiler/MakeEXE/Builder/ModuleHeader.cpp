// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleHeader.h"

#include <QFile>

// Resources of a static library are registered by name, outside any namespace.
static void registerModuleResource() {
    Q_INIT_RESOURCE(module);
}

namespace builder {

std::optional<std::string> moduleHeader() {
    static const bool registered = (registerModuleResource(), true);
    (void)registered;
    QFile resource(QStringLiteral(":/CUSTOM/EXE"));
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = resource.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace builder
