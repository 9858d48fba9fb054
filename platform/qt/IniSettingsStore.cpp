#include "IniSettingsStore.h"

#include "../RegularFile.h"
#include "../VbError.h"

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

namespace {

// The settings file must be a regular file: a FIFO there would block the program for good.
void refuseIrregular(const QString& file) {
    const std::string path = file.toStdString();
    const std::string what = notRegularFile(path);
    if (!what.empty())
        throw VbError::forFile(path, 0, what);
}

} // namespace

QString IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                               const QString& fallback) {
    refuseIrregular(fileOf(app));
    QSettings settings(fileOf(app), QSettings::IniFormat);
    const QVariant value = settings.value(section + QLatin1Char('/') + key);
    return value.isValid() ? value.toString() : fallback;
}

void IniSettingsStore::write(const QString& app, const QString& section, const QString& key,
                             const QString& value) {
    const QString file = fileOf(app);
    refuseIrregular(file);
    QSettings settings(file, QSettings::IniFormat);
    const QString path = section + QLatin1Char('/') + key;
    // A value already stored as it stands leaves the file alone: no rewrite, no wait for the disk.
    if (settings.contains(path) && settings.value(path).toString() == value)
        return;
    settings.setValue(path, value);
    // On disk now, so that nothing is lost if the program ends straight after.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw VbError(vberr::PathFileAccess, {},
                      "The settings could not be saved to '" + file.toStdString() + "'");
}

} // namespace platform
