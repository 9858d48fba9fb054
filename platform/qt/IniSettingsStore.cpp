#include "IniSettingsStore.h"

#include <QDir>
#include <QSettings>

namespace platform {

QString userConfigFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

IniSettingsStore::IniSettingsStore(QString root) : root_(std::move(root)) {}

QString IniSettingsStore::fileOf(const QString& app) const {
    const QString root = root_.isEmpty() ? userConfigFolder() : root_;
    return QStringLiteral("%1/%2/%2.ini").arg(root, app);
}

QString IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                               const QString& fallback) {
    QSettings settings(fileOf(app), QSettings::IniFormat);
    const QVariant value = settings.value(section + QLatin1Char('/') + key);
    return value.isValid() ? value.toString() : fallback;
}

void IniSettingsStore::write(const QString& app, const QString& section, const QString& key,
                             const QString& value) {
    QSettings settings(fileOf(app), QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    // On disk now, so that nothing is lost if the program ends straight after.
    settings.sync();
}

} // namespace platform
