// SPDX-License-Identifier: GPL-3.0-or-later
#include "XdgStartupList.h"

#include "IniSettingsStore.h"

#include "../RegularFile.h"
#include "../VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <optional>

namespace platform {

namespace {

// The group header that entryValue matches whole against a trimmed line, and that write puts first
// in the entry it makes.
const QString kGroup = QStringLiteral("[Desktop Entry]");

// Desktop entry strings escape backslash and control characters; this level sits outside the
// quoting of Exec arguments.
QString escapeString(const QString& text) {
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            // Any other character, a space too, stays as it is; unescapeString reads both a plain
            // space and "\s".
            out += c;
        }
    }
    return out;
}

QString unescapeString(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps its backslash, so the Exec quoting level, such as "\"",
            // comes through to programOfExecValue untouched.
            out += '\\';
            out += next;
        }
    }
    return out;
}

// An entry is a few lines; anything much bigger is not one of ours and is read no further.
constexpr qint64 MaxEntryBytes = 64 * 1024;

// What stands at `path` when it is there and is no regular file, in words; empty otherwise.
std::string irregular(const QString& path) {
    return notRegularFile(path.toStdString());
}

bool usableName(const QString& name) {
    // A slash could lead out of the autostart folder, and a leading dot rules out "." and ".." as
    // well as hidden files.
    return !name.isEmpty() && !name.contains('/') && !name.startsWith('.');
}

// The value of `key` in the [Desktop Entry] group, or nothing.
std::optional<QString> entryValue(const QString& text, const QString& key) {
    bool inGroup = false;
    // The first matching line of the group wins; lines before any group header are skipped, as
    // inGroup starts false.
    for (const QString& rawLine : text.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == kGroup;
            continue;
        }
        if (!inGroup || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        // The key must match exactly, so a localised key such as "Exec[de]" is not "Exec"; eq > 0
        // skips a line that starts with '='.
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

// Two levels, inner first. For /opt/my$app the quoted argument is "/opt/my\$app", and escapeString
// then doubles its backslash, giving "/opt/my\\$app" in the file; 50% becomes 50%%.
QString desktopExecValue(const QString& programPath) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%'; // a literal percent sign, not a field code
        quoted += c;
    }
    quoted += '"';
    return escapeString(quoted);
}

QString programOfExecValue(const QString& execValue) {
    // Reverses desktopExecValue: the string level first, then the argument quoting.
    const QString exec = unescapeString(execValue);
    QString program;
    qsizetype i = 0;
    if (exec.startsWith('"')) {
        // A quoted program runs to the next unescaped quote, or to the end when it is never
        // closed; each backslash is dropped and the character after it kept.
        for (i = 1; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            program += exec[i];
        }
    } else {
        // An unquoted program ends at the first whitespace; an empty value gives an empty program.
        for (; i < exec.size() && !exec[i].isSpace(); ++i)
            program += exec[i];
    }
    return program.replace(QLatin1String("%%"), QLatin1String("%"));
}

XdgStartupList::XdgStartupList(QString configRoot) : configRoot_(std::move(configRoot)) {}

QString XdgStartupList::entryFile(const QString& name) const {
    if (!usableName(name))
        return {};
    // With an empty root the folder is looked up again at each call.
    const QString root = configRoot_.isEmpty() ? userConfigFolder() : configRoot_;
    return root + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString XdgStartupList::read(const QString& name) {
    const QString path = entryFile(name);
    if (path.isEmpty())
        return {};
    RegularFile opened(path.toStdString(), O_RDONLY);
    // Something that is not a regular file at the path throws, while a missing entry only reads as
    // empty.
    if (!opened.notRegular().empty())
        throw VbError::forFile(path.toStdString(), 0, opened.notRegular());
    QFile file;
    if (!opened.isOpen() || !file.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    // QFile now closes the descriptor (AutoCloseHandle), so opened gives up its hold on it.
    opened.release();
    // Only the first MaxEntryBytes are read; a longer file is cut off there.
    const QString text = QString::fromUtf8(file.read(MaxEntryBytes));
    // A desktop switches an entry off by hiding it instead of deleting it: it no longer runs.
    if (entryValue(text, QStringLiteral("Hidden")) == QStringLiteral("true") ||
        entryValue(text, QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false"))
        return {};
    // An enabled entry without Exec reads as empty, the same as no entry.
    const auto exec = entryValue(text, QStringLiteral("Exec"));
    return exec ? programOfExecValue(*exec) : QString();
}

bool XdgStartupList::write(const QString& name, const QString& programPath) {
    const QString path = entryFile(name);
    // Refuses when something irregular stands at the path; the autostart folder is made when it is
    // missing.
    if (path.isEmpty() || !irregular(path).empty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes aside and replaces the entry only on commit, so a failed write leaves the
    // old entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The entry is written enabled and without Hidden, so read gives back programPath; only the
    // Name value is escaped, while the file name is name unchanged.
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=") + escapeString(name) +
                         QStringLiteral("\nExec=") + desktopExecValue(programPath) +
                         QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    file.write(text.toUtf8());
    return file.commit();
}

bool XdgStartupList::remove(const QString& name) {
    const QString path = entryFile(name);
    // False for an unusable name, an irregular path, or an entry that is not there.
    return !path.isEmpty() && irregular(path).empty() && QFile::remove(path);
}

} // namespace platform
