// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenWith.h"

#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "ModuleReader.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mallowkin::MdlMain {

namespace {

bool opensAsModule(const QString& path) {
    QFile file(path);
    // A folder or an unreadable path is no module. A file shorter than the header reads fewer
    // bytes and fails the size check.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(qint64(extractor::ModuleHeader.size()));
    return head.size() == qsizetype(extractor::ModuleHeader.size()) &&
           std::string_view(head.constData(), std::size_t(head.size())) == extractor::ModuleHeader;
}

bool sameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    // A file that will not open counts as different. Equal sizes are checked first, so reading
    // both files in 64 KiB blocks in step reaches the end of each together.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

void tell(const QString& text) {
    platform::Dialogs::get().messageBox(text, AppName, platform::MessageIcon::Information,
                                        platform::MessageButtons::Ok);
}

// Copies the module among the user's own buddies; true when a file of its bytes is there.
bool placeAmongOwnBuddies(const QString& modulePath, const QString& name) {
    // The first of the buddy folders is taken as the user's own, so that list must not be empty.
    const QString folder = QString::fromStdString(platform::buddyModuleFolders().front());
    const QString target = folder + QLatin1Char('/') + name;
    if (QFileInfo(modulePath).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return true;
    // isSymLink catches a dangling link, which exists() reports as missing. Only a plain file with
    // identical bytes is accepted as already placed.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (QFileInfo(target).isFile() && !QFileInfo(target).isSymLink() && sameBytes(modulePath, target))
            return true;
        tell(QStringLiteral("A buddy named %1 is already among your buddies, and it differs from %2. It "
                            "stays as it is; rename the new one to make it your buddy.")
                 .arg(name, modulePath));
        return false;
    }
    // Written under a name of its own first, so that a failed copy leaves no half module behind
    // under the buddy's name.
    const QString partial = folder + QStringLiteral("/.") + name + QStringLiteral(".part");
    // A partial copy left by an earlier failure is removed first, since QFile::copy and
    // QFile::rename do not overwrite an existing file.
    QFile::remove(partial);
    if (!QDir().mkpath(folder) || !QFile::copy(modulePath, partial) || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        tell(QStringLiteral("%1 could not be copied into %2.").arg(modulePath, folder));
        return false;
    }
    return true;
}

} // namespace

OpenWithArguments splitOpenWith(const QStringList& arguments) {
    OpenWithArguments split;
    QStringList words;
    for (const QString& argument : arguments) {
        // Only the first argument that is a module file is taken. Any later one joins the words:
        // ["debug", "/tmp/m"] with m a module gives module "/tmp/m" and commandLine "debug".
        if (split.module.isEmpty() && opensAsModule(argument))
            split.module = argument;
        else
            words << argument;
    }
    split.commandLine = words.join(QLatin1Char(' '));
    return split;
}

bool StartWithModule(const QString& commandLine, const QString& modulePath) {
    const QString name = QFileInfo(modulePath).fileName();
    // The running buddy cannot be changed from here: this start only brings it forward. A lock
    // that cannot be taken at all is reported by the start that follows.
    bool alone = false;
    try {
        // A lock that throws ends this path silently, returning false. The usual start then meets
        // and reports the same failure.
        alone = platform::Process::get().lockSingleInstance(AppName.toStdString());
    } catch (const std::exception&) {
        return false;
    }
    if (!alone) {
        tell(QStringLiteral("Mallowkin is already running. To make %1 your buddy, close Mallowkin and "
                            "open it again.")
                 .arg(name));
        return false;
    }
    const auto answer = platform::Dialogs::get().messageBox(
        QStringLiteral("Make %1 your buddy? It is copied among your buddies and shown instead of the "
                       "buddy you have now.")
            .arg(name),
        AppName, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // A failed copy has already been reported by placeAmongOwnBuddies, so only false is returned
    // here.
    if (answer != platform::MessageAnswer::Yes || !placeAmongOwnBuddies(modulePath, name))
        return false;
    try {
        // The bare file name is passed, not the path, because the module now lies in the buddy
        // folder under that name.
        StartupWith(commandLine, name);
        return true;
    } catch (const std::exception& e) {
        tell(name + QStringLiteral(" could not be started as a buddy:") + internal::CRLF +
             QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace mallowkin::MdlMain
