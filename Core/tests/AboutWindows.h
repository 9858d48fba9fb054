// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowsTestSupport.h"

#include "platform/ProgramFolders.h"

#include <QFile>

// The bytes of a file or resource; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The windows with the program's data as installed: the music's resource file among it, and the
// private folder the transient files go to.
class AboutWindows : public Windows {
public:
    AboutWindows() {
        dir.write("Mallowkin.rcc", fileBytes(QStringLiteral(MK_MUSIC_RESOURCES)).toStdString());
        platform::makeUserFolder(path("transient"));
    }
};
