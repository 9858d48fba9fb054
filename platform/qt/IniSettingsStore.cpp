// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniSettingsStore.h"

#include "IniText.h"

#include "../FileReplace.h"
#include "../RegularFile.h"
#include "../VbError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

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

void refuseTooLarge(const std::string& path, long long size) {
    throw VbError(vberr::PathFileAccess, {},
                  "The settings file '" + path + "' holds " + std::to_string(size) +
                      " bytes, more than the " + std::to_string(SettingsStore::MaxSettingsBytes) +
                      " a settings file may hold: it is not read");
}

// The settings file must be a regular file: a FIFO there would block the program for good. One
// of many megabytes would be read whole at every look, and written whole at every save.
void refuseUnusable(const std::string& path) {
    const std::string what = notRegularFile(path);
    if (!what.empty())
        throw VbError::forFile(path, 0, what);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size > SettingsStore::MaxSettingsBytes)
        refuseTooLarge(path, st.st_size);
}

// The file's text: empty when there is no file; nothing, with `error` set, when it cannot be read.
std::optional<QByteArray> readSettings(const std::string& path, int& error) {
    refuseUnusable(path);
    RegularFile file(path, O_RDONLY);
    if (!file.isOpen()) {
        if (!file.notRegular().empty())
            throw VbError::forFile(path, 0, file.notRegular());
        error = file.error();
        return error == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    }
    std::string text;
    error = readToEnd(file.fd(), text, std::size_t(SettingsStore::MaxSettingsBytes));
    if (error < 0) {
        struct stat st {};
        refuseTooLarge(path, ::fstat(file.fd(), &st) == 0 ? st.st_size : SettingsStore::MaxSettingsBytes + 1);
    }
    if (error != 0)
        return std::nullopt;
    return QByteArray::fromStdString(text);
}

VbError notSaved(const std::string& path, int error) {
    return VbError(vberr::PathFileAccess, {},
                   "The settings could not be saved to '" + path + "': " + systemReason(error));
}

} // namespace

QString IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                               const QString& fallback) {
    int error = 0;
    // A file that cannot be read holds nothing to read: every key has its default, as it had.
    const auto text = readSettings(fileOf(app).toStdString(), error);
    const auto value = text ? IniText(*text).value(section, key) : std::nullopt;
    return value ? *value : fallback;
}

void IniSettingsStore::write(const QString& app, const QString& section, const QString& key,
                             const QString& value) {
    const QString file = fileOf(app);
    const std::string path = file.toStdString();
    refuseUnusable(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Read, changed and written back whole while no other writer can come between.
    const FileWriteLock lock(path.c_str(), true);
    int error = 0;
    const auto text = readSettings(path, error);
    // What could not be read would be lost by writing the file anew.
    if (!text)
        throw notSaved(path, error);
    IniText ini(*text);
    // A value already stored as it stands leaves the file alone: no rewrite, no wait for the disk.
    if (!ini.setValue(section, key, value))
        return;
    // On disk now, so that nothing is lost if the program ends straight after.
    if (!replaceFileText(path.c_str(), ini.bytes().toStdString(), true))
        throw notSaved(path, errno);
}

} // namespace platform
