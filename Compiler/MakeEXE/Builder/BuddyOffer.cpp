// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddyOffer.h"

#include "BuddiesFolder.h"
#include "BuddyDescription.h"
#include "BuilderVersion.h"
#include "StatusMessages.h"

#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>

namespace builder {

namespace {

platform::MessageAnswer tell(const QString& text, platform::MessageIcon icon,
                             platform::MessageButtons buttons = platform::MessageButtons::Ok) {
    return platform::Dialogs::get().messageBox(text, QString::fromLatin1(ProgramTitle), icon, buttons);
}

bool sameContent(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    return fa.readAll() == fb.readAll();
}

// Puts `module` into `folder` as `name`, never over another file. An empty text when it is
// there, else why not.
QString copyInto(const QString& module, const QString& folder, const QString& name) {
    const QString target = folder + QLatin1Char('/') + name;
    const QFileInfo there(target);
    if (there.exists() || there.isSymLink()) {
        if (there.isFile() && !there.isSymLink() && sameContent(module, target))
            return {};
        return QStringLiteral("A buddy module named %1 is already in Mallowkin's Buddies folder:\n%2\n\n"
                              "Nothing was copied. Compile this buddy under another name to use it.")
            .arg(name, target);
    }
    QDir().mkpath(folder);
    QFile source(module);
    // The copy is made under a passing name and renamed into place, and fails if the name was
    // taken meanwhile: a half copy or a file overwritten are both ruled out.
    if (!source.copy(target))
        return QStringLiteral("The module could not be copied to %1:\n%2").arg(target, source.errorString());
    return {};
}

// Puts the description beside `module` into `folder` as the description of `name`, replacing the
// one there: a module that is already there unchanged may come with another description (the
// label moved). Copied under a passing name and renamed into place. An empty text when it is
// there (or there is none to copy), else why not.
QString copyDescription(const QString& module, const QString& folder, const QString& name) {
    const auto from = descriptionFileOf(QFile::encodeName(module).toStdString());
    const auto to = descriptionFileOf(QFile::encodeName(folder + QLatin1Char('/') + name).toStdString());
    if (!from || !to || !QFileInfo::exists(QFile::decodeName(from->c_str())))
        return {};
    const QString target = QFile::decodeName(to->c_str());
    const QString passing = target + QStringLiteral(".part");
    QFile::remove(passing);
    QFile source(QFile::decodeName(from->c_str()));
    std::error_code ec;
    if (!source.copy(passing))
        return QStringLiteral("The description could not be copied to %1:\n%2")
            .arg(target, source.errorString());
    std::filesystem::rename(QFile::encodeName(passing).toStdString(), *to, ec);
    if (ec) {
        QFile::remove(passing);
        return QStringLiteral("The description could not be copied to %1:\n%2")
            .arg(target, QString::fromStdString(ec.message()));
    }
    return {};
}

} // namespace

void offerAsBuddy(const QString& module) {
    const QFileInfo info(module);
    const QString path = info.absoluteFilePath();
    const QString folder = buddiesFolder();
    const QString folderReal = QFileInfo(folder).canonicalFilePath();
    const bool inBuddies =
        !folderReal.isEmpty() && QFileInfo(info.absolutePath()).canonicalFilePath() == folderReal;
    const QString name = info.fileName();

    QString text = QString::fromStdString(msg::ExeCreated) + QStringLiteral("\n\nThe buddy module is at:\n") +
                   path + QStringLiteral("\n\n");
    text += inBuddies ? QStringLiteral("Make it Mallowkin's buddy?")
                      : QStringLiteral("Mallowkin only shows buddies from its Buddies folder:\n%1\n\n"
                                       "Copy the module there and make it Mallowkin's buddy?")
                            .arg(folder);
    if (tell(text, platform::MessageIcon::Information, platform::MessageButtons::YesNo) !=
        platform::MessageAnswer::Yes)
        return;

    if (!inBuddies) {
        QString why = copyInto(path, folder, name);
        if (why.isEmpty())
            why = copyDescription(path, folder, name);
        if (!why.isEmpty()) {
            tell(why + QStringLiteral("\n\nMallowkin's buddy stays as it was."),
                 platform::MessageIcon::Exclamation);
            return;
        }
    }
    try {
        platform::SettingsStore::get().write(MallowkinApp, BuddySection, BuddyKey, name);
    } catch (const std::exception& e) {
        tell(QStringLiteral(
                 "Mallowkin's settings could not be changed:\n%1\n\nMallowkin's buddy stays as it was.")
                 .arg(QString::fromStdString(e.what())),
             platform::MessageIcon::Exclamation);
        return;
    }
    tell(QStringLiteral("%1 is now Mallowkin's buddy. Mallowkin shows it from its next start; a Mallowkin "
                        "that is running now changes to it through Change Buddy.")
             .arg(name),
         platform::MessageIcon::Information);
}

} // namespace builder
