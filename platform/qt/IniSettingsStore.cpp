// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniSettingsStore.h"

#include "../FileDescriptor.h"
#include "../RegularFile.h"
#include "../VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

// The settings file must be a regular file: a FIFO there would block the program for good. One
// of many megabytes would be read whole at every look, and written whole at every save.
void refuseUnusable(const QString& file) {
    const std::string path = file.toStdString();
    const std::string what = notRegularFile(path);
    if (!what.empty())
        throw VbError::forFile(path, 0, what);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size > SettingsStore::MaxSettingsBytes)
        throw VbError(vberr::PathFileAccess, {},
                      "The settings file '" + path + "' holds " + std::to_string(st.st_size) +
                          " bytes, more than the " + std::to_string(SettingsStore::MaxSettingsBytes) +
                          " a settings file may hold: it is not read");
}

// Why a save into `file` did not land. The toolkit keeps the system's answer to itself, so the
// same steps are tried again here: a new file beside it, as large as the settings, written.
std::string whySaveFails(const QString& file) {
    const std::string folder = QFileInfo(file).absolutePath().toStdString();
    std::string probe = folder + "/.settings-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return systemReason(errno);
    struct stat st {};
    const off_t size = ::stat(file.toStdString().c_str(), &st) == 0 ? st.st_size + 4096 : 4096;
    const std::string block(std::size_t(size), ' ');
    const bool wrote = writeAll(fd, block);
    const int error = wrote ? (::fsync(fd) == 0 ? 0 : errno) : errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return systemReason(error);
}

} // namespace

QString IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                               const QString& fallback) {
    refuseUnusable(fileOf(app));
    QSettings settings(fileOf(app), QSettings::IniFormat);
    const QVariant value = settings.value(section + QLatin1Char('/') + key);
    return value.isValid() ? value.toString() : fallback;
}

void IniSettingsStore::write(const QString& app, const QString& section, const QString& key,
                             const QString& value) {
    const QString file = fileOf(app);
    refuseUnusable(file);
    QSettings settings(file, QSettings::IniFormat);
    const QString path = section + QLatin1Char('/') + key;
    // A value already stored as it stands leaves the file alone: no rewrite, no wait for the disk.
    if (settings.contains(path) && settings.value(path).toString() == value)
        return;
    settings.setValue(path, value);
    // On disk now, so that nothing is lost if the program ends straight after.
    settings.sync();
    // A file the toolkit could not parse whole (a byte-order mark, binary bytes) reports a format
    // error from the reading; what it could read is kept and written back, and that is no failure.
    if (settings.status() == QSettings::AccessError)
        throw VbError(vberr::PathFileAccess, {},
                      "The settings could not be saved to '" + file.toStdString() +
                          "': " + whySaveFails(file));
}

} // namespace platform
