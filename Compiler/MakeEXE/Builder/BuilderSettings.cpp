// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuilderSettings.h"

#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QWidget>

#include <exception>

namespace builder {

namespace {
const QString App = QStringLiteral("Builder");
const QString Window = QStringLiteral("Window");
const QString Geometry = QStringLiteral("Geometry");
} // namespace

QString readSetting(const QString& section, const QString& key, const QString& fallback) {
    try {
        return platform::SettingsStore::get().read(App, section, key, fallback);
    } catch (const std::exception&) {
        return fallback;
    }
}

bool writeSetting(const QString& section, const QString& key, const QString& value) {
    try {
        platform::SettingsStore::get().write(App, section, key, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void restoreWindowPlace(QWidget& window) {
    const QByteArray stored = QByteArray::fromBase64(readSetting(Window, Geometry).toLatin1());
    // Nothing stored, or what is stored is no geometry: the window keeps its designed size, and the
    // desktop places it.
    if (!stored.isEmpty())
        window.restoreGeometry(stored);
}

void saveWindowPlace(const QWidget& window) {
    writeSetting(Window, Geometry, QString::fromLatin1(window.saveGeometry().toBase64()));
}

} // namespace builder
